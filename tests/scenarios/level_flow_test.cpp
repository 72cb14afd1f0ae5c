#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/game_object.hpp"
#include "scenarios/scenario_app.hpp"
#include "screens/level_change.hpp"
#include "screens/ui_home.hpp"

namespace {

using scenario::json;
using scenario::Menu;
using scenario::ScenarioApp;
using scenario::TempFolder;

// Level list cells on the canvas: five columns 124 px apart, the first row at y 250.
constexpr float kCellY = 250.0f;
float CellX(int level) {
    return 112.0f + 124.0f * static_cast<float>((level - 1) % 5);
}
std::string Click(int level) {
    return "click " + std::to_string(CellX(level)) + " " + std::to_string(kCellY) + "\n";
}
// The START button of the card that a tap on an unlocked level shows first.
constexpr const char* kStart = "click 360 660\n";

// Level 1 is won on its first tick; levels 2 and 3 are plain.
struct ThreeLevels : TempFolder {
    ThreeLevels() {
        Write("levels/level01.txt", scenario::WonAtOnceLevel());
        Write("levels/level02.txt", scenario::PlainLevel());
        Write("levels/level03.txt", scenario::PlainLevel());
    }
};

// What the list cell of `level` shows: its lock and its newest-level mark.
struct CellView {
    bool lock = false;
    bool mark = false;
    bool operator==(const CellView&) const = default;
};
void PrintTo(const CellView& view, std::ostream* os) {
    *os << "{lock " << view.lock << ", mark " << view.mark << "}";
}
CellView Cell(const ScenarioApp& game, int level) {
    for (engine::GameObject* child : game.Get<UIHome>().Content->Children()) {
        const auto* cell = child->GetComponent<LevelChange>();
        if (cell != nullptr && cell->level == level) {
            return {cell->theLock->Object().ActiveInHierarchy(),
                    cell->curLevel->Object().ActiveInHierarchy()};
        }
    }
    ADD_FAILURE() << "no list cell shows level " << level;
    return {};
}

TEST(LevelFlow, ALevelStartsWithItsRowZeroOnTheTopBoardRow) {
    // The top row stays free (a box there loses at once): rows 1 and 2 beside the entry cells.
    std::vector<std::string> rows = scenario::EmptyRows();
    rows[1] = "1.........2";
    rows[2] = ".3.......4.";
    rows[17] = "..5.....6..";
    rows[18] = "7.9.....9.7";
    TempFolder folder;
    folder.Write("levels/level01.txt", scenario::LevelText("2_4", "0_7", rows));
    ScenarioApp game(folder);
    ASSERT_TRUE(game.Built()) << game.error;
    game.Call("UIHome.ChangeMode", "0");
    game.Call("LevelChange.ChangeLevel", "1");
    const json start = game.Dump();
    // The dump lists the top board row first, as the level text does.
    EXPECT_EQ(start["board"], json(rows));
    EXPECT_EQ(start["holdType"], -1);
    EXPECT_EQ(start["nextType"], -1);
    EXPECT_EQ(start["score"], 0);
    EXPECT_EQ(start["mission1"], json({2, 4}));
    EXPECT_EQ(start["mission2"], json({0, 0})) << "a None second mission counts nothing";
    EXPECT_EQ(start["texts"]["level"], "1");
    EXPECT_TRUE(Menu(start, "ingame"));
}

TEST(LevelFlow, WinningLevelOneUnlocksLevelTwoAndTheListShowsItBackHome) {
    ThreeLevels folder;
    ScenarioApp game(folder);
    ASSERT_TRUE(game.Built()) << game.error;
    const std::vector<json> dumps = game.Script(
        "call UIHome.ChangeMode 0\n"
        "frames 1\n"  // the list is on screen before the player taps
        "dump\n"
        "call LevelChange.ChangeLevel 1\n"
        "seconds 1.5\n"  // the first tick clears the full row after its flash; then the win
        "dump\n"
        "call ControlGame.ReturnHome\n"
        "frames 1\n"
        "dump\n");
    ASSERT_EQ(dumps.size(), 3u);
    EXPECT_EQ(dumps[0]["unlocked"], 1);
    const json& won = dumps[1];
    EXPECT_TRUE(Menu(won, "win"));
    EXPECT_EQ(won["timeScale"], 0.0);
    EXPECT_EQ(won["unlocked"], 2);
    const json& home = dumps[2];
    EXPECT_TRUE(Menu(home, "levelSelect")) << "a level game returns to the list";
    EXPECT_FALSE(Menu(home, "ingame"));
    EXPECT_FALSE(Menu(home, "win"));
    EXPECT_EQ(Cell(game, 1), (CellView{false, false}));
    EXPECT_EQ(Cell(game, 2), (CellView{false, true})) << "level 2 unlocked and newest";
    EXPECT_EQ(Cell(game, 3), (CellView{true, false}));
}

TEST(LevelFlow, TappingALockedCellStartsNothingAndSaysWhy) {
    ThreeLevels folder;
    ScenarioApp game(folder);
    ASSERT_TRUE(game.Built()) << game.error;
    game.Script("call UIHome.ChangeMode 0\nframes 1\n" + Click(2));
    const engine::GameObject& hint = *game.app.scene->Find("LockedHint");
    EXPECT_TRUE(hint.ActiveInHierarchy()) << "a tap on a lock is answered on screen";
    EXPECT_EQ(hint.GetComponent<engine::UIText>()->text, "LOCKED: WIN LEVEL 1 FIRST");
    game.Frames(120);
    EXPECT_FALSE(hint.ActiveInHierarchy()) << "the word goes again";
}

TEST(LevelFlow, TappingALockedCellDoesNothing) {
    ThreeLevels folder;
    ScenarioApp game(folder);
    ASSERT_TRUE(game.Built()) << game.error;
    const std::vector<json> dumps = game.Script(
        "call UIHome.ChangeMode 0\n"
        "frames 1\n"
        "dump\n" +
        Click(2) + "frames 1\ndump\n" + Click(3) +
        "call LevelChange.ChangeLevel 2\n"
        "frames 1\n"
        "dump\n" +
        Click(1) + kStart + "dump\n");
    ASSERT_EQ(dumps.size(), 4u);
    for (size_t i = 1; i <= 2; ++i) {
        json before = dumps[0];
        json after = dumps[i];
        before.erase("frame");
        after.erase("frame");
        EXPECT_EQ(after, before) << "after tap " << i << " on a locked cell";
    }
    EXPECT_TRUE(Menu(dumps[2], "levelSelect"));
    EXPECT_FALSE(Menu(dumps[2], "ingame"));
    // The same tap on the unlocked cell starts its level: the taps above did hit cells.
    EXPECT_TRUE(Menu(dumps[3], "ingame"));
    EXPECT_EQ(dumps[3]["levelIndex"], 0);
    EXPECT_EQ(dumps[3]["board"][18], "99999999999");
}

}  // namespace
