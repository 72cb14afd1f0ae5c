// The window's sessions of their own (the demo, `--bot` and `--replay`), each driven once with
// SDL's offscreen driver: they play in scenes of their own and leave the player's game as it
// was.
#if BOXFALL_HAVE_SDL
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/bot_games.hpp"
#include "app/desktop.hpp"
#include "app/desktop_sessions.hpp"
#include "scenarios/scenario_app.hpp"

namespace {

namespace fs = std::filesystem;
using scenario::json;
using scenario::ScenarioApp;
using scenario::TempFolder;

class DesktopSessions : public ::testing::Test {
protected:
    void SetUp() override {
        SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        SDL_setenv("SDL_RENDER_DRIVER", "software", 1);
        folder.Write("levels/level01.txt", scenario::PlainLevel());
        options.seed = 3;
        options.levelsDir = folder.Levels().string();
        options.settingsFile = (fs::path(BOXFALL_SOURCE_DIR) / "data/settings.json").string();
        options.renderer = "software";
    }

    // The store file's keys and values as text, to see that a session wrote nothing there.
    std::string StoreText() const {
        if (!fs::exists(folder.Store())) return "";
        std::ifstream in(folder.Store(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    TempFolder folder;
    Options options;
};

TEST_F(DesktopSessions, TheDemoLeavesTheSavedGameThePoolsAndTheMenusOfThePlayersGame) {
    scenario::WriteSavedGame(folder.Store(), scenario::ClearingI());
    ScenarioApp player(folder);
    ASSERT_TRUE(player.Built()) << player.error;
    player.Frames(2);
    const json before = player.Dump();
    auto window = OpenGameWindow(*player.app.scene, options, false);
    if (!window) GTEST_SKIP() << "SDL cannot open an offscreen window here";
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_SPACE;
    SDL_PushEvent(&key);  // ends the demo at its first wake, after it has built and started
    EXPECT_TRUE(RunDemo(*window, options)) << "a key ends the demo; the window stays";

    EXPECT_EQ(player.Dump(), before) << "the home screen and its game as they were";
    player.Call("UIHome.ChangeMode", "2");
    const json resumed = player.Dump();
    EXPECT_EQ(resumed["board"][18], "99999999993") << "the saved board came back";
    EXPECT_EQ(resumed["current"], json::parse("[[10,3],[10,2],[10,1],[10,0]]"));
    EXPECT_FALSE(scenario::Menu(resumed, "pause") || scenario::Menu(resumed, "lost") ||
                 scenario::Menu(resumed, "win") || scenario::Menu(resumed, "gameOver"));
    // The saved I locks on the first tick and clears the bottom row with boxes of this scene.
    player.Frames(120);
    const json played = player.Dump();
    EXPECT_EQ(played["score"], 108);
    EXPECT_EQ(played["board"][18], "..........3");
}

TEST_F(DesktopSessions, TheBotWindowPlaysAGameOfItsOwnAndWritesNothing) {
    options.bot = true;
    options.storePath = folder.Store().string();
    options.screenshot = (folder.path / "bot.png").string();
    options.afterFrames = 240;
    ASSERT_EQ(RunBotWindow(options), kExitOk);
    EXPECT_TRUE(fs::exists(options.screenshot));
    EXPECT_EQ(StoreText(), "") << "the computer's game keeps no save";
}

TEST_F(DesktopSessions, TheReplayWindowPlaysAReplayToItsEnd) {
    const BotGameResult game = PlayBotGame(options, GameMode::Classic, 1, 9, 12);
    ASSERT_TRUE(game.error.empty()) << game.error;
    ASSERT_FALSE(game.replay.empty());
    folder.Write("game.replay", game.replay);
    options.replay = (folder.path / "game.replay").string();
    options.storePath = folder.Store().string();
    options.screenshot = (folder.path / "replay.png").string();
    options.afterFrames = static_cast<int>(game.steps) + 60;
    testing::internal::CaptureStdout();
    const int code = RunReplayWindow(options);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(code, kExitOk) << out;
    EXPECT_NE(out.find("the replay matches its recording"), std::string::npos) << out;
    EXPECT_TRUE(fs::exists(options.screenshot));
    EXPECT_EQ(StoreText(), "");
}

}  // namespace
#endif
