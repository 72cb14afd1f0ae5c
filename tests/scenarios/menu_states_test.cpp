#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scenarios/scenario_app.hpp"

namespace {

using scenario::json;
using scenario::ScenarioApp;
using scenario::TempFolder;

enum class Board { Plain, WonAtOnce, LostSoon };

struct StateCase {
    const char* state;
    Board level;         ///< what level 1 of the folder is
    std::string script;  ///< reaches the state
    const char* shown;   ///< the visible menus, in the order of kMenus
    float timeScale;
};

// Shown pairs these names with its letters by index, so both lists must keep the same order and
// length.
constexpr const char* kMenus[] = {"home", "levelSelect", "ingame",  "pause",
                                  "lost", "win",         "gameOver"};

// Shown menus as a word: the first letter of each visible one in kMenus order, '-' otherwise,
// "HLIPlWG" when all are.
std::string Shown(const json& dump) {
    // The lost menu gets a small l to keep it apart from the L of levelSelect: a lost level reads
    // "--I-l--".
    const char letters[] = {'H', 'L', 'I', 'P', 'l', 'W', 'G'};
    std::string word;
    for (size_t i = 0; i < std::size(kMenus); ++i)
        word += dump["menus"][kMenus[i]].get<bool>() ? letters[i] : '-';
    return word;
}

constexpr const char* kPlayLevel = "call UIHome.ChangeMode 0\ncall LevelChange.ChangeLevel 1\n";

class MenuStates : public ::testing::TestWithParam<StateCase> {};

TEST_P(MenuStates, ShowTheMenusOfTheState) {
    const StateCase& row = GetParam();
    TempFolder folder;
    const std::string text = row.level == Board::WonAtOnce  ? scenario::WonAtOnceLevel()
                             : row.level == Board::LostSoon ? scenario::LostSoonLevel()
                                                            : scenario::PlainLevel();
    folder.Write("levels/level01.txt", text);
    ScenarioApp game(folder);
    ASSERT_TRUE(game.Built()) << game.error;
    const std::vector<json> dumps = game.Script(row.script + "dump\n");
    ASSERT_FALSE(dumps.empty());
    EXPECT_EQ(Shown(dumps.back()), row.shown) << row.state;
    EXPECT_EQ(dumps.back()["timeScale"], row.timeScale) << row.state;
}

std::string Play(const char* rest) {
    return std::string(kPlayLevel) + rest;
}

const std::string kLose =
    Play(("frames " + std::to_string(scenario::kLostSoonFrames) + "\n").c_str());
const std::string kAdsReady = "ads rewarded loaded\nads show-frames 100\nframes 2\n";
const std::string kPaused =
    "call UIHome.ChangeMode 2\nframes 40\ncall ControlGame.Pause\nframes 2\n";
const std::string kRevivalPending = kAdsReady + kLose + "call ControlGame.Revival\nframes 2\n";
const std::string kGameOver = kLose + "call ControlGame.GameOver\nframes 2\n";
const std::string kWon = Play("seconds 1.5\n");
const std::string kContinued = kPaused + "call ControlGame.Continue\n";
const std::string kClassicHome =
    "call UIHome.ChangeMode 2\nframes 40\ncall ControlGame.ReturnHome\n";

INSTANTIATE_TEST_SUITE_P(
    Flow, MenuStates,
    ::testing::Values(
        StateCase{"Home", Board::Plain, "frames 1\n", "H------", 1.0f},
        StateCase{"LevelList", Board::Plain, "call UIHome.ChangeMode 0\n", "-L-----", 1.0f},
        StateCase{"Playing", Board::Plain, "call UIHome.ChangeMode 2\nframes 40\n", "--I----",
                  1.0f},
        StateCase{"Paused", Board::Plain, kPaused, "--IP---", 0.0f},
        StateCase{"Continued", Board::Plain, kContinued, "--I----", 1.0f},
        StateCase{"Lost", Board::LostSoon, kLose, "--I-l--", 0.0f},
        StateCase{"RevivalPending", Board::LostSoon, kRevivalPending, "--I----", 0.0f},
        StateCase{"GameOver", Board::LostSoon, kGameOver, "--I---G", 0.0f},
        StateCase{"Won", Board::WonAtOnce, kWon, "--I--W-", 0.0f},
        StateCase{"HomeAfterClassic", Board::Plain, kClassicHome, "H------", 0.0f},
        StateCase{"ListAfterLevel", Board::WonAtOnce, kWon + "call ControlGame.ReturnHome\n",
                  "-L-----", 0.0f}),
    [](const auto& info) { return std::string(info.param.state); });

// Frames from the Pause command until the time scale is 0, watching every frame.
std::vector<json> PauseFrames(ScenarioApp& game, const std::string& setup) {
    // Dump i, for i from 0 to 11, is taken i frames after the Pause command. Dump 12 comes a
    // second later and dump 13 right after Continue.
    return game.Script(setup +
                       "call UIHome.ChangeMode 2\n"
                       "seconds 1.2\n"  // the first piece falls
                       "call ControlGame.Pause\n" +
                       scenario::Repeat("dump\nframes 1\n", 12) +
                       "seconds 1\n"
                       "dump\n"
                       "call ControlGame.Continue\n"
                       "dump\n");
}

struct PauseCase {
    const char* name;
    const char* setup;
    // Also the index of the first dump with time scale 0, since one frame runs between dumps.
    size_t framesToFreeze;
};

class PauseFreeze : public ::testing::TestWithParam<PauseCase> {};

TEST_P(PauseFreeze, WaitsForTheInterstitialAction) {
    const PauseCase& row = GetParam();
    TempFolder folder;
    folder.Write("levels/level01.txt", scenario::PlainLevel());
    ScenarioApp game(folder);
    ASSERT_TRUE(game.Built()) << game.error;
    const std::vector<json> dumps = PauseFrames(game, row.setup);
    ASSERT_EQ(dumps.size(), 14u);
    size_t frozen = 0;
    // The bound keeps the search within the frame-by-frame dumps. If the freeze never comes,
    // frozen ends at 12, which matches no row and is still a valid index below.
    while (frozen < 12 && dumps[frozen]["timeScale"] != 0.0)
        ++frozen;
    EXPECT_EQ(frozen, row.framesToFreeze) << row.name;
    EXPECT_TRUE(scenario::Menu(dumps[0], "pause")) << "the menu shows at once";
    EXPECT_EQ(dumps[12]["timeScale"], 0.0);
    // The comparison starts from the first frozen dump, not from dump 0, because the game may
    // still run until the freeze.
    EXPECT_EQ(dumps[12]["board"], dumps[frozen]["board"]) << "nothing falls while paused";
    EXPECT_EQ(dumps[12]["pivot"], dumps[frozen]["pivot"]);
    EXPECT_EQ(dumps[13]["timeScale"], 1.0) << "continuing runs again at once";
}

INSTANTIATE_TEST_SUITE_P(
    Flow, PauseFreeze,
    ::testing::Values(
        // No advertisement: the facade runs the action on the next frame.
        PauseCase{"NoAd", "", 1},
        // A loaded interstitial closes 5 frames after it shows; the action a frame later.
        PauseCase{"Interstitial", "ads interstitial loaded\nads show-frames 5\nframes 2\n", 6}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
