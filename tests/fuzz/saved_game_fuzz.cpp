// A saved game launched from any stored values: the stores read them, the game resumes (or
// starts fresh from what it dropped) and is played for a few hundred frames with the board
// checked.
//
// Input: one stored value per line, "KEY=VALUE" (an integer when VALUE is a 32-bit decimal
// integer, else text) or "KEY:VALUE" (always text); "@mode 1" resumes HardMode, else Classic.
#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/prefs/memory_store.hpp"
#include "fuzz/fuzz_support.hpp"
#include "playfield/control_game.hpp"
#include "scene/operations.hpp"
#include "store/game_manager.hpp"

namespace {

constexpr int kPlayFrames = 300;

struct Launch {
    std::unique_ptr<engine::MemoryStore> store = std::make_unique<engine::MemoryStore>();
    std::string mode = "2";
};

std::optional<int> ParseInt(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return {};
    return value;
}

Launch ReadLaunch(std::string_view text) {
    Launch launch;
    while (!text.empty()) {
        const size_t end = std::min(text.find('\n'), text.size());
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        if (line == "@mode 1") launch.mode = "1";
        const size_t split = line.find_first_of("=:");
        if (split == std::string_view::npos) continue;
        const std::string_view key = line.substr(0, split);
        const std::string_view value = line.substr(split + 1);
        const std::optional<int> number = line[split] == '=' ? ParseInt(value) : std::nullopt;
        if (number) {
            launch.store->SetInt(key, *number);
        } else {
            launch.store->SetString(key, value);
        }
    }
    return launch;
}

// The resumed board is the board its store holds after reading (the saved one, or an empty
// one when the saved game was dropped).
void RequireResumedAsStored(const engine::Scene& scene, const GameManager& store) {
    const ControlGame& game = scene.Get<ControlGame>();
    for (int x = 0; x < kBoardWidth; ++x) {
        for (int y = 0; y < kBoardHeight; ++y) {
            const BoxRef& cell = game.Matrix[static_cast<size_t>(x)][static_cast<size_t>(y)];
            const BoxColor shown = cell ? cell->color : BoxColor::Space;
            fuzz::Require(shown == store.matrix[static_cast<size_t>(x)][static_cast<size_t>(y)],
                          "the resumed board is the stored one");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = fuzz::Text(data, size);
    Launch launch = ReadLaunch(text);
    const uint64_t seed = fuzz::Hash(text);
    GameApp app = fuzz::StartGame(fuzz::ShippedConfig(), std::move(launch.store), seed);
    fuzz::Require(CallOperation(*app.scene, "UIHome.ChangeMode", launch.mode).empty(),
                  "the mode starts");
    const GameManager* store =
        SavedGameOf(*app.scene, launch.mode == "1" ? GameMode::HardMode : GameMode::Classic);
    fuzz::Require(store != nullptr, "the mode's store lives");
    RequireResumedAsStored(*app.scene, *store);
    fuzz::CheckBoard(*app.scene);
    fuzz::PlayAndCheck(*app.scene, seed, kPlayFrames);
    return 0;
}
