#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/prefs/sqlite_store.hpp"
#include "playfield/control_game.hpp"
#include "scenarios/scenario_app.hpp"
#include "screens/pool_holders.hpp"

namespace {

using scenario::json;
using scenario::ScenarioApp;
using scenario::TempFolder;

// 19 rows of 11 empty cells, in the form a dump gives the board.
const std::vector<std::string> kEmptyBoard(19, "...........");

// A fresh folder with one plain level file, written before an app is built on it.
struct ClassicFolder : TempFolder {
    ClassicFolder() { Write("levels/level01.txt", scenario::PlainLevel()); }
};

TEST(ClassicRun, AFirstRunStartsEmptyAndItsFirstPieceEntersOnTheSecondTick) {
    ClassicFolder folder;
    ScenarioApp game(folder);
    ASSERT_TRUE(game.Built()) << game.error;
    game.Call("UIHome.ChangeMode", "2");
    const json start = game.Dump();
    EXPECT_EQ(start["board"], json(kEmptyBoard));
    EXPECT_EQ(start["score"], 0);
    EXPECT_EQ(start["holdType"], -1);
    EXPECT_EQ(start["nextType"], -1);
    EXPECT_TRUE(start["current"].empty());
    EXPECT_EQ(start["texts"]["speed"], "1");
    EXPECT_EQ(start["texts"]["score"], "0");
    EXPECT_EQ(PoolOf<NextPool>(game.Scene())->SpawnedCount(), 0u);
    EXPECT_EQ(PoolOf<HoldPool>(game.Scene())->SpawnedCount(), 0u);

    game.Frames(45);  // 0.75 s: past the first tick at 0.5 s, before the second
    const json first = game.Dump();
    EXPECT_TRUE(first["current"].empty()) << "the first tick spawns nothing";
    ASSERT_NE(first["nextType"], -1) << "the first tick draws the next piece";
    EXPECT_GT(PoolOf<NextPool>(game.Scene())->SpawnedCount(), 0u);

    game.Frames(30);  // 1.25 s: past the second tick
    const json second = game.Dump();
    EXPECT_FALSE(second["current"].empty()) << "the first piece enters on the second tick";
    EXPECT_EQ(second["currentType"], first["nextType"]);
}

TEST(ClassicRun, AGameLeftByQuitResumesInANewAppAndRestartDiscardsIt) {
    ClassicFolder folder;
    // Declared outside the block so that it outlives the first app and can be compared with what
    // the second one resumes.
    json left;
    {
        ScenarioApp game(folder);
        ASSERT_TRUE(game.Built()) << game.error;
        const std::vector<json> dumps = game.Script(
            "call UIHome.ChangeMode 2\n"
            "seconds 1.1\n"
            "press down\n"
            "seconds 2.5\n"  // fast fall: pieces lock and score
            "release down\n"
            "call ControlGame.Hold\n"
            "seconds 1.0\n"  // ticks save the board and the pieces after the hold
            "dump\n"
            "quit\n");
        ASSERT_EQ(dumps.size(), 1u);
        left = dumps[0];
    }
    // These three conditions give the comparison something to prove. With no score, no held piece
    // and nothing falling, a resume that lost them would still look right.
    ASSERT_GT(left["score"], 0) << "the setup locks pieces";
    ASSERT_NE(left["holdType"], -1) << "the setup holds a piece";
    ASSERT_FALSE(left["current"].empty()) << "the setup leaves a piece falling";

    {
        ScenarioApp game(folder);
        ASSERT_TRUE(game.Built()) << game.error;
        const std::vector<json> dumps = game.Script(
            "call UIHome.ChangeMode 2\n"
            "dump\n"
            "call ControlGame.Restart\n"
            "dump\n"
            "quit\n");
        ASSERT_EQ(dumps.size(), 2u);
        // The first dump is taken straight after the mode is entered, with no frames between, so
        // the resumed game has not moved on yet.
        EXPECT_EQ(scenario::Running(dumps[0]), scenario::Running(left));
        EXPECT_EQ(dumps[0]["texts"]["score"], std::to_string(left["score"].get<int>()));

        const json restarted = dumps[1];
        EXPECT_EQ(restarted["board"], json(kEmptyBoard));
        EXPECT_TRUE(restarted["current"].empty());
        EXPECT_EQ(restarted["score"], 0);
        EXPECT_EQ(restarted["nextType"], -1);
        EXPECT_EQ(restarted["holdType"], -1);
        EXPECT_EQ(restarted["best"], 0) << "a restart records no best score";
    }
    // A third app shows that the restart reached the store as well as the screen. Otherwise the
    // old game would come back here.
    ScenarioApp game(folder);
    ASSERT_TRUE(game.Built()) << game.error;
    const std::vector<json> dumps = game.Script("call UIHome.ChangeMode 2\ndump\n");
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_EQ(dumps[0]["board"], json(kEmptyBoard)) << "the restarted game is what resumes";
    EXPECT_EQ(dumps[0]["score"], 0);
}

struct ResumeSpeedCase {
    int countLine;
    int steps;  ///< 0.04 s steps taken off, one at a time; -1 for the ten-step constant
    const char* speedText;
};

class ResumeSpeed : public ::testing::TestWithParam<ResumeSpeedCase> {};

TEST_P(ResumeSpeed, FollowsTheStoredClearedRows) {
    const ResumeSpeedCase& row = GetParam();
    ClassicFolder folder;
    {
        ScenarioApp game(folder);
        ASSERT_TRUE(game.Built()) << game.error;
        game.Script("call UIHome.ChangeMode 2\nframes 31\nquit\n");  // a running game is saved
    }
    {
        engine::SqliteStore store(folder.Store().string());
        ASSERT_NE(store.GetInt("NextPiece"), -1);
        store.SetInt("countLine", row.countLine);
        store.CommitFrame();
    }
    ScenarioApp game(folder);
    ASSERT_TRUE(game.Built()) << game.error;
    game.Call("UIHome.ChangeMode", "2");
    const ControlGame& control = game.Get<ControlGame>();
    float expected = control.timeToMoveDownLow;
    if (row.steps < 0) expected = control.timeToMoveDownLow - 0.39999998f;
    for (int i = 0; i < row.steps; ++i)
        expected -= 0.04f;
    EXPECT_EQ(control.timeToMoveDown, expected) << "countLine " << row.countLine;
    const json dump = game.Dump();
    EXPECT_EQ(dump["countLine"], row.countLine);
    EXPECT_EQ(dump["texts"]["speed"], row.speedText) << "countLine " << row.countLine;
}

// The rows fit one step for each ten that has been passed, not just reached: 10 gives none, 20
// gives one and 35 gives three. The speed text is one more than the steps.
INSTANTIATE_TEST_SUITE_P(ClassicRun, ResumeSpeed,
                         ::testing::Values(ResumeSpeedCase{35, 3, "4"}, ResumeSpeedCase{20, 1, "2"},
                                           ResumeSpeedCase{10, 0, "1"},
                                           ResumeSpeedCase{110, -1, "11"}),
                         [](const auto& info) {
                             // Names a case after its row count, as in CountLine35. Test names
                             // must be unique and made of letters, digits and underscores, so two
                             // cases may not share a count.
                             return "CountLine" + std::to_string(info.param.countLine);
                         });

}  // namespace
