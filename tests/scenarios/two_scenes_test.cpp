// Several games in one process, as the window runs a demo, a replay or the computer's game
// beside the player's: each scene finds only its own components, pools and bus.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/game_session.hpp"
#include "bot/bot_player.hpp"
#include "scenarios/scenario_app.hpp"
#include "screens/pool_holders.hpp"
#include "screens/ui_home.hpp"
#include "support/board_check.hpp"

namespace {

namespace fs = std::filesystem;
using scenario::json;
using scenario::ScenarioApp;
using scenario::TempFolder;

// The player's moves of the played scene, one every few frames.
const char* const kMoves[] = {"ControlGame.Rotate", "ControlGame.StopHorizontal",
                              "ControlGame.Hold", "ControlGame.IncreaseSpeed",
                              "ControlGame.DecreaseSpeed"};

// Plays Classic for `frames` frames with a fixed pattern of moves; `beside` runs after every
// frame (another scene's own play).
json PlayClassic(ScenarioApp& game, int frames, const std::function<void()>& beside = {}) {
    game.Call("UIHome.ChangeMode", "2");
    for (int frame = 0; frame < frames; ++frame) {
        if (frame % 7 == 0) game.Call(kMoves[(frame / 7) % std::size(kMoves)]);
        if (frame % 11 == 0) game.Call("ControlGame.MoveHorizontal", frame % 22 ? "true" : "false");
        game.Frames(1);
        if (beside) beside();
    }
    return game.Dump();
}

// The boxes a scene's board-box pool has out: every one of them on its own board.
int BoxesOut(const ScenarioApp& game) {
    int out = 0;
    for (const engine::GameObject* box : PoolOf<BoxPool>(game.Scene())->Object().Children())
        out += box->ActiveSelf() ? 1 : 0;
    return out;
}

TEST(TwoScenes, AGamePlaysTheSameWithAnotherScenePlayingBesideIt) {
    TempFolder alone;
    alone.Write("levels/level01.txt", scenario::PlainLevel());
    ScenarioApp solo(alone, 5);
    ASSERT_TRUE(solo.Built()) << solo.error;
    const json expected = PlayClassic(solo, 900);
    ASSERT_GT(expected["score"].get<int>(), 0) << "pieces landed";

    TempFolder mine;
    mine.Write("levels/level01.txt", scenario::PlainLevel());
    TempFolder theirs;
    theirs.Write("levels/level01.txt", scenario::PlainLevel());
    ScenarioApp game(mine, 5);
    auto other = std::make_unique<ScenarioApp>(theirs, 8);
    ASSERT_TRUE(game.Built() && other->Built()) << game.error << other->error;
    other->Call("UIHome.ChangeMode", "1");
    bot::BotPlayer bot;
    int frame = 0;
    const json played = PlayClassic(game, 900, [&] {
        // The other game is played by the computer, and ends (as a demo does) half-way.
        if (other == nullptr) return;
        bot.Act(other->Scene());
        other->Frames(1);
        EXPECT_TRUE(testing_support::BoardProblems(other->Get<ControlGame>()).empty());
        if (++frame == 450) other.reset();
    });
    EXPECT_EQ(played, expected);
    EXPECT_TRUE(testing_support::BoardProblems(game.Get<ControlGame>()).empty());
    EXPECT_EQ(BoxesOut(game), BoxesOut(solo));
}

TEST(TwoScenes, AGameInASceneOfItsOwnLeavesTheSavedGameAndTheScreensOfThePlayers) {
    TempFolder folder;
    folder.Write("levels/level01.txt", scenario::PlainLevel());
    scenario::WriteSavedGame(folder.Store(), scenario::ClearingI());
    ScenarioApp player(folder);
    ASSERT_TRUE(player.Built()) << player.error;
    player.Frames(2);
    const json home = player.Dump();
    {
        // The demo's game: Classic in a session scene, played by the computer for a while.
        Options options;
        options.levelsDir = folder.Levels().string();
        options.settingsFile = (fs::path(BOXFALL_SOURCE_DIR) / "data/settings.json").string();
        GameAppResult demo = BuildSessionApp(options, 2, true);
        ASSERT_TRUE(demo.error.empty()) << demo.error;
        engine::Scene& scene = *demo.app.scene;
        scene.Get<UIHome>().StartAs(GameMode::Classic, 1);
        bot::BotPlayer bot;
        for (int step = 0; step < 1200; ++step) {
            bot.Act(scene);
            StepGame(demo.app);
        }
        EXPECT_GT(scene.Get<ControlGame>().score, 0) << "the computer played";
        EXPECT_EQ(player.Dump(), home) << "while it played";
    }
    EXPECT_EQ(player.Dump(), home) << "after its scene ended";
    player.Call("UIHome.ChangeMode", "2");
    EXPECT_EQ(player.Dump()["board"][18], "99999999993") << "the saved game resumes";
    player.Frames(120);
    const json played = player.Dump();
    EXPECT_EQ(played["score"], 108) << "the saved I locked and cleared the bottom row";
    EXPECT_TRUE(testing_support::BoardProblems(player.Get<ControlGame>()).empty());
}

}  // namespace
