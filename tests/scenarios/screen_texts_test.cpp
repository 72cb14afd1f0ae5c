// What the screens say: the mode in play, a level's missions before it starts, the win
// card's score and pieces, and the mark of each finished level.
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

// Level 1 is won on its first tick; level 2 asks for rows and red boxes.
struct TwoLevels : TempFolder {
    // The base constructor has already made the folder. In a mission the part after the underscore
    // is the amount: "2_1" reads "Clear 1 row", "2_10" reads "Clear 10 rows" and "16_30" reads
    // "Clear 30 red boxes".
    TwoLevels() {
        Write("levels/level01.txt", scenario::WonAtOnceLevel());
        Write("levels/level02.txt", scenario::LevelText("2_10", "16_30", scenario::EmptyRows()));
    }
};

// Canvas points tied to the screen layout: moving the cell or the button means changing them here.
// The line end is included so that the strings can be joined into a script.
constexpr const char* kTapLevel1 = "click 112 250\n";  // the list's first cell
constexpr const char* kStart = "click 360 660\n";      // the card's START

TEST(ScreenTexts, TheGameNamesItsMode) {
    TwoLevels folder;
    ScenarioApp game(folder);
    ASSERT_TRUE(game.Built()) << game.error;
    // The Hard and Classic games each go back home before the next mode is chosen. `ChangeLevel 1`
    // starts the level directly, without its card.
    const std::vector<json> dumps = game.Script(
        "call UIHome.ChangeMode 1\ndump screens\ncall ControlGame.ReturnHome\n"
        "call UIHome.ChangeMode 2\ndump screens\ncall ControlGame.ReturnHome\n"
        "call UIHome.ChangeMode 0\ncall LevelChange.ChangeLevel 1\ndump screens\n");
    ASSERT_EQ(dumps.size(), 3u);
    EXPECT_EQ(dumps[0]["texts"]["mode"], "HARD MODE");
    EXPECT_EQ(dumps[1]["texts"]["mode"], "CLASSIC");
    EXPECT_EQ(dumps[2]["texts"]["mode"], "LEVEL 1");
}

TEST(ScreenTexts, ALevelsCardNamesItsMissionsBeforeItStarts) {
    TwoLevels folder;
    ScenarioApp game(folder);
    ASSERT_TRUE(game.Built()) << game.error;
    // `dump screens` and plain `dump` alternate because the card is read from the first and the
    // menus and level index from the second. Entries 0 and 1 are from before START, 2 and 3 from
    // after it.
    const std::vector<json> dumps =
        game.Script(std::string("call UIHome.ChangeMode 0\nframes 1\n") + kTapLevel1 +
                    "dump screens\ndump\n" + kStart + "dump screens\ndump\n");
    ASSERT_EQ(dumps.size(), 4u);
    // The level's unused second mission, "0_0", is expected as null, not left out of the array.
    const json card = {{"title", "LEVEL 1"}, {"missions", {"Clear 1 row", nullptr}}};
    EXPECT_EQ(dumps[0]["levelCard"], card);
    EXPECT_FALSE(Menu(dumps[1], "ingame")) << "nothing starts under the card";
    EXPECT_TRUE(dumps[2]["levelCard"].is_null());
    EXPECT_TRUE(Menu(dumps[3], "ingame"));
    // The index counts from 0 while titles and `ChangeLevel` count from 1, so LEVEL 1 is 0.
    EXPECT_EQ(dumps[3]["levelIndex"], 0);
}

TEST(ScreenTexts, TheWinCardShowsScoreAndPiecesAndTheNextLevelsCardFollows) {
    TwoLevels folder;
    ScenarioApp game(folder);
    ASSERT_TRUE(game.Built()) << game.error;
    // The win menu's NEXT LEVEL at (360, 540) shows the card of level 2 first.
    const std::vector<json> dumps = game.Script(
        "call UIHome.ChangeMode 0\ncall LevelChange.ChangeLevel 1\nseconds 1.5\ndump\n"
        "dump screens\nclick 360 540\ndump screens\n" +
        std::string(kStart) + "dump\n");
    ASSERT_EQ(dumps.size(), 4u);
    EXPECT_TRUE(Menu(dumps[0], "win"));
    // The score comes from the dump taken just before, so the test holds whatever the clearing row
    // is worth.
    EXPECT_EQ(dumps[1]["texts"]["winSummary"],
              "SCORE " + std::to_string(dumps[0]["score"].get<int>()) + "   PIECES 0");
    const json card = {{"title", "LEVEL 2"}, {"missions", {"Clear 10 rows", "Clear 30 red boxes"}}};
    EXPECT_EQ(dumps[2]["levelCard"], card);
    // Index 1 is level 2, reached only after the card's START is clicked.
    EXPECT_EQ(dumps[3]["levelIndex"], 1);
    EXPECT_FALSE(Menu(dumps[3], "win"));
}

TEST(ScreenTexts, FinishedLevelsCarryAMarkInTheList) {
    TwoLevels folder;
    ScenarioApp game(folder);
    ASSERT_TRUE(game.Built()) << game.error;
    game.Script(
        "call UIHome.ChangeMode 0\ncall LevelChange.ChangeLevel 1\nseconds 1.5\n"
        "call ControlGame.ReturnHome\nframes 1\n");
    std::vector<bool> done;
    for (engine::GameObject* child : game.Get<UIHome>().Content->Children()) {
        const auto* cell = child->GetComponent<LevelChange>();
        if (cell != nullptr && cell->level >= 1 && cell->level <= 2)
            done.push_back(cell->theDone->Object().ActiveInHierarchy());
    }
    EXPECT_EQ(done, (std::vector<bool>{true, false})) << "level 1 won, level 2 newest";
}

}  // namespace
