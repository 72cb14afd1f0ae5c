// Level texts: the reader and the checker take any bytes; a level they pass starts as its
// definition says and is played for a few hundred frames with the board checked.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.hpp"
#include "playfield/control_game.hpp"
#include "scene/operations.hpp"
#include "store/level_loader.hpp"

namespace {

constexpr int kPlayFrames = 300;

void RequireStartsAsDefined(const engine::Scene& scene, const LevelInfo& level) {
    const ControlGame& game = scene.Get<ControlGame>();
    for (int r = 0; r < kBoardHeight; ++r) {
        for (int x = 0; x < kBoardWidth; ++x) {
            const BoxColor defined =
                level.rows[static_cast<size_t>(r)].cells[static_cast<size_t>(x)];
            const BoxRef& cell = game.Matrix[static_cast<size_t>(x)][static_cast<size_t>(18 - r)];
            const BoxColor shown = cell ? cell->color : BoxColor::Space;
            if (shown != defined) {
                fuzz::Fail("text row " + std::to_string(r) + ", cell " + std::to_string(x) +
                           " does not start as defined");
            }
        }
    }
    fuzz::Require(game.mission1Value == level.misson1.number, "the first mission is loaded");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = fuzz::Text(data, size);
    LevelResult<LevelInfo> read = ReadLevel(text, "fuzzed", [](const std::string& line) {
        fuzz::Require(!line.empty(), "a logged cell says what is wrong");
    });
    if (!read.Ok()) {
        fuzz::Require(!read.Error().empty(), "a text that cannot be read says why");
        return 0;
    }
    if (const auto problem = CheckLevel(read.Value())) {
        fuzz::Require(!problem->empty(), "a level that cannot be played says why");
        return 0;
    }

    GameSceneConfig config = fuzz::ShippedConfig();
    config.levels = {read.Value()};
    const uint64_t seed = fuzz::Hash(text);
    GameApp app = fuzz::StartGame(config, nullptr, seed);
    fuzz::Require(CallOperation(*app.scene, "UIHome.ChangeMode", "0").empty(), "levels open");
    fuzz::Require(CallOperation(*app.scene, "LevelChange.ChangeLevel", "1").empty(),
                  "the level starts");
    RequireStartsAsDefined(*app.scene, read.Value());
    fuzz::CheckBoard(*app.scene);
    fuzz::PlayAndCheck(*app.scene, seed, kPlayFrames);
    return 0;
}
