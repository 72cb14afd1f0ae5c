#include "fuzz/fuzz_support.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/platform/platform.hpp"
#include "engine/platform/random.hpp"
#include "engine/prefs/memory_store.hpp"
#include "playfield/control_game.hpp"
#include "scene/operations.hpp"
#include "scene/settings.hpp"
#include "store/level_loader.hpp"
#include "support/board_check.hpp"

namespace fuzz {
namespace {

GameSceneConfig ReadShippedConfig() {
    const std::string root = BOXFALL_SOURCE_DIR;
    const SettingsResult settings = LoadSettings(root + "/data/settings.json");
    if (!settings.error.empty()) Fail("the shipped settings: " + settings.error);
    auto levels = LoadLevels(root + "/data/levels", {});
    if (!levels.Ok()) Fail("the shipped levels: " + levels.Error());
    GameSceneConfig config;
    config.controlGame = settings.settings.controlGame;
    config.ads = settings.settings.ads;
    config.levels = std::move(levels).Value().levels;
    config.scriptedAds = true;
    return config;
}

std::string CellName(int x, int y) {
    return "cell (" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

// The player's controls, as the buttons call them.
struct Control {
    const char* operation;
    const char* argument;
};
// One entry is drawn evenly from the eight. Rotate stands twice, so it comes up in a quarter of
// the draws, as often as both sideways moves together.
constexpr Control kControls[] = {
    {"ControlGame.MoveHorizontal", "true"},
    {"ControlGame.MoveHorizontal", "false"},
    {"ControlGame.StopHorizontal", ""},
    {"ControlGame.Rotate", ""},
    {"ControlGame.Rotate", ""},
    {"ControlGame.Hold", ""},
    {"ControlGame.IncreaseSpeed", ""},
    {"ControlGame.DecreaseSpeed", ""},
};

}  // namespace

void Fail(const std::string& what) {
    std::fprintf(stderr, "fuzz: check failed: %s\n", what.c_str());
    std::abort();
}

const GameSceneConfig& ShippedConfig() {
    static const GameSceneConfig config = ReadShippedConfig();
    return config;
}

GameApp StartGame(const GameSceneConfig& config, std::unique_ptr<engine::KeyValueStore> store,
                  uint64_t seed) {
    engine::Services services;
    services.store = store ? std::move(store) : std::make_unique<engine::MemoryStore>();
    services.platform = std::make_unique<engine::RecordingPlatform>();
    // Seeded before the services move into the app, so no piece can be drawn ahead of the seed.
    services.random.Seed(seed);
    services.log.SetSink([](engine::LogLevel, std::string_view) {});
    return StartGameApp(std::move(services), config);
}

void CheckBoard(const engine::Scene& scene) {
    const ControlGame* game = scene.Find<ControlGame>();
    Require(game != nullptr, "the controller lives");
    const std::vector<std::string> problems = testing_support::BoardProblems(*game);
    if (!problems.empty()) Fail(problems.front());
    for (int x = 0; x < kBoardWidth; ++x) {
        for (int y = 0; y < kBoardHeight; ++y) {
            const BoxRef& cell = game->Matrix[static_cast<size_t>(x)][static_cast<size_t>(y)];
            if (cell &&
                (!IsBoxColor(static_cast<int>(cell->color)) || cell->color == BoxColor::Space))
                Fail(CellName(x, y) + " holds a box without a colour");
        }
    }
}

void PlayAndCheck(engine::Scene& scene, uint64_t seed, int frames) {
    // A generator of its own: play leaves the game's piece draws alone.
    engine::Random draws(seed);
    constexpr int kControlCount = static_cast<int>(std::size(kControls));
    for (int frame = 0; frame < frames; ++frame) {
        if (draws.Range(0, 4) == 0) {
            const Control& control = kControls[draws.Range(0, kControlCount)];
            const std::string error = CallOperation(scene, control.operation, control.argument);
            if (!error.empty()) Fail(std::string(control.operation) + ": " + error);
        }
        scene.Step();
        CheckBoard(scene);
    }
}

// The cast keeps bytes from 128 up from being sign-extended where char is signed, which would flip
// the high bits too. Empty input returns the start value.
uint64_t Hash(std::string_view bytes) {
    uint64_t hash = 14695981039346656037ull;
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

}  // namespace fuzz
