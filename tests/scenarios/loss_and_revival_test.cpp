#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/scripted_ads.hpp"
#include "playfield/control_game.hpp"
#include "scenarios/scenario_app.hpp"

namespace {

using scenario::json;
using scenario::Menu;
using scenario::ScenarioApp;
using scenario::TempFolder;

constexpr int kTwoMinutes = 7200;

bool Lost(const json& dump) {
    return Menu(dump, "lost");
}
bool Over(const json& dump) {
    return Menu(dump, "gameOver");
}

// Level 1 is lost within its first few fall steps.
struct LosingGame : ::testing::Test {
    void SetUp() override {
        folder.Write("levels/level01.txt", scenario::LostSoonLevel());
        game = std::make_unique<ScenarioApp>(folder);
        ASSERT_TRUE(game->Built()) << game->error;
    }
    void StartLevel() {
        game->Call("UIHome.ChangeMode", "0");
        game->Call("LevelChange.ChangeLevel", "1");
    }

    TempFolder folder;
    std::unique_ptr<ScenarioApp> game;
};

TEST_F(LosingGame, WithNoInputTheCountdownEndsTheGameFiftyTwoWaitsAfterTheLoss) {
    StartLevel();
    ASSERT_GE(game->FramesUntil(Lost, scenario::kLostSoonFrames), 0);
    EXPECT_EQ(game->Dump()["timeScale"], 0.0);
    std::vector<std::string> shown;
    const int frames = game->FramesUntil(
        [&](const json& dump) {
            const std::string count = dump["texts"]["count"];
            if (Lost(dump) && (shown.empty() || shown.back() != count)) shown.push_back(count);
            return Over(dump);
        },
        600);
    EXPECT_EQ(frames, 312) << "52 waits of 0.1 s of real time, about 5.2 s";
    EXPECT_EQ(shown, (std::vector<std::string>{"5", "4", "3", "2", "1", "0"}));
    const json over = game->Dump();
    EXPECT_FALSE(Lost(over));
    EXPECT_EQ(over["countTime"], 5.0);
}

TEST_F(LosingGame, ARevivalClearsTheUpperTenRowsAndTheNextLossEndsAfterOneWait) {
    ScriptedAds& ads = *game->app.scriptedAds;
    ads.SetRewardedLoads(true);
    ads.SetRewardedOutcome(RewardedOutcome::Reward);
    game->Frames(2);  // the preloaded video arrives
    StartLevel();
    ASSERT_GE(game->FramesUntil(Lost, scenario::kLostSoonFrames), 0);
    const json lost = game->Dump();
    game->Call("ControlGame.Revival");
    ASSERT_GE(game->FramesUntil([](const json& d) { return d["timeScale"] == 1.0; }, 30), 0)
        << "the video rewards the player";
    const json revived = game->Dump();
    for (int y = 0; y < 19; ++y) {
        const size_t line = static_cast<size_t>(18 - y);
        const json expected = y <= 8 ? lost["board"][line] : json("...........");
        EXPECT_EQ(revived["board"][line], expected) << "row " << y;
    }
    EXPECT_TRUE(revived["current"].empty());
    EXPECT_EQ(revived["countTime"], 0.0);
    for (const char* menu : {"pause", "lost", "win", "gameOver"})
        EXPECT_FALSE(Menu(revived, menu)) << menu;

    game->Call("ControlGame.IncreaseSpeed");  // stack the pieces up quickly
    ASSERT_GE(game->FramesUntil(Lost, kTwoMinutes), 0) << "the stack reaches the top row";
    EXPECT_EQ(game->FramesUntil(Over, 60), 6) << "no countdown left: one wait of 0.1 s";
}

// The fields a frozen game must keep while the countdown runs.
json Frozen(const json& dump) {
    return {{"timeScale", dump["timeScale"]}, {"board", dump["board"]},
            {"current", dump["current"]},     {"holdType", dump["holdType"]},
            {"nextType", dump["nextType"]},   {"menus", dump["menus"]}};
}

TEST(Loss, ARevivalWithNoVideoLeavesTheLostGameFrozenUntilItsOneGameOver) {
    TempFolder folder;
    folder.Write("levels/level01.txt", scenario::PlainLevel());
    ScenarioApp game(folder);
    ASSERT_TRUE(game.Built()) << game.error;
    game.Call("UIHome.ChangeMode", "2");
    game.Call("ControlGame.IncreaseSpeed");
    ASSERT_GE(game.FramesUntil(Lost, kTwoMinutes), 0);
    ASSERT_FALSE(game.Dump()["current"].empty()) << "the piece that lost is still listed";
    game.Call("ControlGame.Revival");  // no video has loaded: nothing is shown
    game.Frames(2);
    const json asked = game.Dump();
    for (const char* menu : {"pause", "lost", "win", "gameOver"})
        ASSERT_FALSE(Menu(asked, menu)) << menu;

    game.Key(engine::Key::C);
    game.Key(engine::Key::X);
    game.Key(engine::Key::Escape);
    game.Click(641.0f, 50.0f);  // the pause button beside the board
    game.Frames(2);
    game.Click(360.0f, 500.0f);  // where the pause menu's continue button would be
    game.Frames(30);
    EXPECT_EQ(Frozen(game.Dump()), Frozen(asked)) << "a lost game takes no input";

    ASSERT_GE(game.FramesUntil(Over, 400), 0) << "the countdown ends the game";
    const ControlGame& control = game.Get<ControlGame>();
    EXPECT_FALSE(game.app.scene->Routines().IsRunning(control.CountdownRoutine()));
    game.Frames(600);
    const json over = game.Dump();
    EXPECT_TRUE(Over(over));
    EXPECT_EQ(over["timeScale"], 0.0);
    EXPECT_EQ(over["countTime"], 5.0) << "no second countdown runs";
}

}  // namespace

namespace {

/// A Classic game one lock from its loss: a flat I lands on row 17, and the piece after it
/// cannot leave the top row. No row is full.
scenario::SavedGame OneLockFromTheTop() {
    scenario::SavedGame saved;
    saved.board[1] = "...3333....";
    for (size_t line = 2; line < 19; ++line)
        saved.board[line] = "9999999999.";
    saved.current = {{3, 17}, {4, 17}, {5, 17}, {6, 17}};
    saved.pivot = {4, 17};
    return saved;
}

// With no menu over the frozen game the keys move the focus over the on-screen controls: a
// control picked by the keyboard must not press the key that picked it again.
TEST(Loss, KeysOverTheControlsOfAGameWaitingForItsRevivalPressNothing) {
    TempFolder folder;
    folder.Write("levels/level01.txt", scenario::LostSoonLevel());
    ScenarioApp game(folder);
    ASSERT_TRUE(game.Built()) << game.error;
    game.Call("UIHome.ChangeMode", "0");
    game.Call("LevelChange.ChangeLevel", "1");
    ASSERT_GE(game.FramesUntil(Lost, scenario::kLostSoonFrames), 0);
    game.Call("ControlGame.Revival");  // no video has loaded: nothing is shown
    game.Frames(2);
    const json asked = game.Dump();
    // From the pause button beside the board down to the hold control, left to the turn
    // control, whose key X is the one that activates the focused button.
    for (const engine::Key key :
         {engine::Key::Down, engine::Key::Down, engine::Key::Left, engine::Key::X,
          engine::Key::Enter, engine::Key::Left, engine::Key::Left, engine::Key::X}) {
        game.Key(key);
    }
    game.Frames(2);
    EXPECT_EQ(Frozen(game.Dump()), Frozen(asked));
}

}  // namespace

TEST(Loss, ARevivedEndlessGameIsSavedRevivedAtOnce) {
    TempFolder folder;
    folder.Write("levels/level01.txt", scenario::PlainLevel());
    WriteSavedGame(folder.Store(), OneLockFromTheTop());
    json revived;
    {
        ScenarioApp game(folder);
        ASSERT_TRUE(game.Built()) << game.error;
        ScriptedAds& ads = *game.app.scriptedAds;
        ads.SetRewardedLoads(true);
        ads.SetRewardedOutcome(RewardedOutcome::Reward);
        game.Frames(2);  // the preloaded video arrives
        game.Call("UIHome.ChangeMode", "2");
        ASSERT_GE(game.FramesUntil(Lost, kTwoMinutes), 0);
        game.Call("ControlGame.Revival");
        ASSERT_GE(game.FramesUntil([](const json& d) { return d["timeScale"] == 1.0; }, 30), 0);
        revived = game.Dump();
    }  // closed before the next fall step, as a killed program would be
    ASSERT_EQ(revived["board"][0], "...........") << "the revival cleared the top rows";

    ScenarioApp game(folder);
    ASSERT_TRUE(game.Built()) << game.error;
    game.Call("UIHome.ChangeMode", "2");
    const json resumed = game.Dump();
    EXPECT_EQ(resumed["board"], revived["board"]);
    EXPECT_EQ(resumed["score"], revived["score"]);
    game.Frames(120);
    EXPECT_FALSE(Lost(game.Dump())) << "the resumed game plays on";
}
