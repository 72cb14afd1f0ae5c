#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "scenarios/scenario_app.hpp"
#include "support/run_program.hpp"

namespace {

using scenario::json;
using scenario::ScenarioApp;
using scenario::TempFolder;

// Exactly one level file, which fixes the "from 1 to 1" range that the LevelPastTheList row
// expects.
struct OneLevel : TempFolder {
    OneLevel() { Write("levels/level01.txt", scenario::PlainLevel()); }
};

// `out` holds the dumps as raw text, one JSON document per line; `err` holds the message that
// stopped the script.
struct RunResult {
    int code = 0;
    std::string out;
    std::string err;
};

// Differs from ScenarioApp::Script in that it neither expects a zero code nor parses the output,
// so a failing script can be examined. "play.txt" is only the name that messages carry; no such
// file is opened.
RunResult RunInProcess(ScenarioApp& game, const std::string& script) {
    std::ostringstream out;
    std::ostringstream err;
    ScriptDriver driver(game.app, scenario::kFrame, out);
    std::istringstream in(script);
    RunResult result;
    result.code = driver.Run(in, "play.txt", err);
    result.out = out.str();
    result.err = err.str();
    return result;
}

// One row of the table. `name` becomes part of the test's name, so it must be unique and made of
// letters, digits or underscores. `message` is the text after the "play.txt:4: " prefix, without
// the line end.
struct BadLine {
    const char* name;
    const char* line;
    const char* message;
};

// Carries no state of its own; the test body builds a fresh folder and app for each row.
class BadScriptLine : public ::testing::TestWithParam<BadLine> {};

TEST_P(BadScriptLine, StopsTheScriptWithItsLineNumber) {
    const BadLine& row = GetParam();
    OneLevel folder;
    ScenarioApp game(folder);
    ASSERT_TRUE(game.Built()) << game.error;
    // The bad line is the fourth: a comment, a blank line and a valid `frames 1` come before it.
    // Expecting 4 therefore also checks that skipped lines are counted. The `dump` after it would
    // fill `out` if the script went on.
    const RunResult result =
        RunInProcess(game, std::string("# a comment\n\nframes 1\n") + row.line + "\ndump\n");
    EXPECT_NE(result.code, 0);
    // Compared as a whole, so a second message or a missing line end fails too.
    EXPECT_EQ(result.err, std::string("play.txt:4: ") + row.message + "\n");
    EXPECT_EQ(result.out, "") << "nothing after the bad line runs";
}

INSTANTIATE_TEST_SUITE_P(
    ScriptDriver, BadScriptLine,
    ::testing::Values(
        BadLine{"UnknownCommand", "jump 3", "unknown command 'jump'"},
        BadLine{"FramesNotANumber", "frames many", "frames needs a frame count"},
        BadLine{"FramesNegative", "frames -2", "frames needs a frame count"},
        BadLine{"FramesTwoNumbers", "frames 2 3", "frames needs a frame count"},
        BadLine{"SecondsMissing", "seconds", "seconds needs a number of seconds"},
        BadLine{"UnknownKey", "press f1", "unknown key 'f1'"},
        BadLine{"ReleaseWithoutKey", "release", "release needs one key name"},
        BadLine{"UnknownOperation", "call Foo.Bar", "Foo.Bar: unknown operation Foo.Bar"},
        BadLine{"CallWithoutOperation", "call", "call needs Component.Operation"},
        BadLine{"ModeOutOfRange", "call UIHome.ChangeMode 7",
                "UIHome.ChangeMode: expected 0, 1 or 2"},
        BadLine{"ModeMissing", "call UIHome.ChangeMode", "UIHome.ChangeMode: expected 0, 1 or 2"},
        BadLine{"ModePastAnInt", "call UIHome.ChangeMode 99999999999",
                "UIHome.ChangeMode: expected 0, 1 or 2"},
        BadLine{"ModeWithATail", "call UIHome.ChangeMode 2x",
                "UIHome.ChangeMode: expected 0, 1 or 2"},
        BadLine{"DirectionNotABool", "call ControlGame.MoveHorizontal sideways",
                "ControlGame.MoveHorizontal: expected true or false"},
        BadLine{"ArgumentToACommand", "call ControlGame.Rotate now",
                "ControlGame.Rotate: ControlGame.Rotate takes no argument"},
        BadLine{"LevelPastTheList", "call LevelChange.ChangeLevel 2",
                "LevelChange.ChangeLevel: expected a level number from 1 to 1"},
        BadLine{"ClickOneCoordinate", "click 10", "click needs X Y on the 720 x 1280 canvas"},
        BadLine{"UnknownAdsLine", "ads rewarded maybe", "unknown ads line 'rewarded maybe'"},
        BadLine{"ShowFramesZero", "ads show-frames 0",
                "ads show-frames needs a frame count of 1 or more"},
        BadLine{"DumpOfNothing", "dump now",
                "unknown dump 'now' (settings, records, ghost, screens, challenge)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ScriptDriver, SkipsCommentsAndBlankLines) {
    OneLevel folder;
    ScenarioApp game(folder);
    ASSERT_TRUE(game.Built()) << game.error;
    // Read before the script because the count need not be 0 after the build; the check at the end
    // is relative to it.
    const int start = game.Dump()["frame"];
    // Covers a comment after a command, a line of spaces only, and a tab-indented comment with a
    // carriage return. If `#dump` were run there would be two lines of output instead of one.
    const RunResult result = RunInProcess(game,
                                          "# set-up\n"
                                          "\n"
                                          "   \n"
                                          "frames 3 # three frames\n"
                                          "\t# an indented comment\r\n"
                                          "#dump\n"
                                          "dump\n");
    EXPECT_EQ(result.code, 0) << result.err;
    EXPECT_EQ(result.err, "");
    // An ASSERT, since the parse below accepts exactly one JSON document.
    ASSERT_EQ(std::count(result.out.begin(), result.out.end(), '\n'), 1) << result.out;
    EXPECT_EQ(json::parse(result.out)["frame"], start + 3);
}

TEST(ScriptDriver, DumpNamesEveryFieldOfTheState) {
    OneLevel folder;
    ScenarioApp game(folder);
    ASSERT_TRUE(game.Built()) << game.error;
    // Classic is left running for 1.2 seconds so that a piece is falling; the cell checks at the
    // end need one.
    const std::vector<json> dumps = game.Script("call UIHome.ChangeMode 2\nseconds 1.2\ndump\n");
    ASSERT_EQ(dumps.size(), 1u);
    const json& dump = dumps[0];
    // Only the presence of the names is checked here, so a new field does not fail the test but a
    // renamed or dropped one does.
    for (const char* key :
         {"frame",          "timeScale", "gameMode",  "levelIndex",  "score",        "best",
          "board",          "current",   "pivot",     "currentType", "currentColor", "nextType",
          "nextColor",      "holdType",  "holdColor", "mission1",    "mission2",     "countLine",
          "timeToMoveDown", "countTime", "unlocked",  "menus",       "texts",        "opened"}) {
        EXPECT_TRUE(dump.contains(key)) << key;
    }
    for (const char* menu : {"home", "levelSelect", "ingame", "pause", "lost", "win", "gameOver"})
        EXPECT_TRUE(dump["menus"].contains(menu)) << "menus." << menu;
    for (const char* text : {"score", "best", "level", "speed", "count", "mission1", "mission2"})
        EXPECT_TRUE(dump["texts"].contains(text)) << "texts." << text;

    // The board is 19 rows of 11 characters. The row count is asserted because the cell check
    // below indexes into the board.
    ASSERT_EQ(dump["board"].size(), 19u);
    for (const json& row : dump["board"])
        EXPECT_EQ(row.get<std::string>().size(), 11u);
    EXPECT_EQ(dump["pivot"].size(), 2u);
    EXPECT_EQ(dump["mission1"].size(), 2u);
    EXPECT_EQ(dump["mission2"].size(), 2u);
    // The falling piece's cells hold its colour digit, counted from the top row.
    ASSERT_FALSE(dump["current"].empty());
    // Turns the colour number into its board character, for example 3 into '3'; this works for
    // single digits only.
    const char digit = static_cast<char>('0' + dump["currentColor"].get<int>());
    for (const json& cell : dump["current"]) {
        const int x = cell[0];
        const int y = cell[1];
        // A cell's y counts up from the floor while the rows are listed from the top, so y 0 is
        // row 18 and y 17 is row 1. The subtraction needs y to be at most 18, or the cast gives a
        // huge index.
        EXPECT_EQ(
            dump["board"][static_cast<size_t>(18 - y)].get<std::string>()[static_cast<size_t>(x)],
            digit)
            << "cell " << x << ", " << y;
    }
}

TEST(ScriptDriver, AClickOnTheClassicButtonStartsClassic) {
    OneLevel folder;
    ScenarioApp game(folder);
    ASSERT_TRUE(game.Built()) << game.error;
    // The first click hits no button, and its dump shows that home is still open; the second hits
    // Classic.
    const std::vector<json> dumps = game.Script("click 20 20\ndump\nclick 360 800\ndump\n");
    ASSERT_EQ(dumps.size(), 2u);
    EXPECT_TRUE(scenario::Menu(dumps[0], "home")) << "a click beside every button does nothing";
    EXPECT_EQ(dumps[1]["gameMode"], 2);
    EXPECT_TRUE(scenario::Menu(dumps[1], "ingame"));
    EXPECT_FALSE(scenario::Menu(dumps[1], "home"));
    EXPECT_EQ(dumps[1]["texts"]["speed"], "1");
}

// The real binary, run with an argument vector in the test's folder.
RunResult RunBinary(const TempFolder& folder, const std::vector<std::string>& args,
                    const std::string& input = "") {
    const testing_support::ProgramRun run =
        testing_support::RunProgram(BOXFALL_BINARY, args, folder.path, input);
    // Copied field by field so that both kinds of run are checked through the same type.
    return {run.code, run.out, run.err};
}

TEST(ScriptDriverBinary, RunsAScriptFileAndPrintsTheDump) {
    OneLevel folder;
    // `bogus` is no command, so the zero exit code shows that nothing after `quit` is run.
    folder.Write("play.txt",
                 "# start Classic\ncall UIHome.ChangeMode 2\nframes 2\ndump\nquit\nbogus\n");
    const RunResult result = RunBinary(
        folder, {"--headless", "--script", (folder.path / "play.txt").string(), "--store",
                 folder.Store().string(), "--levels", folder.Levels().string(), "--seed", "3"});
    EXPECT_EQ(result.code, 0) << result.err;
    const json dump = json::parse(result.out);
    EXPECT_EQ(dump["gameMode"], 2);
    // One more than `frames 2` asks for, as the counter already stands at 1 when that line begins.
    EXPECT_EQ(dump["frame"], 3);
    EXPECT_TRUE(std::filesystem::exists(folder.Store())) << "the store file is the one named";
}

TEST(ScriptDriverBinary, ReportsWhatStoppedItWithANonZeroExit) {
    OneLevel folder;
    const std::string store = folder.Store().string();
    const std::string levels = folder.Levels().string();
    folder.Write("settings.json", "{\"ControlGame\": {\"timeToMoveDownLow\": \"slow\"}}");
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string input;
        int code;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"BadLineOnStdin",
         {"--headless", "--script", "-", "--store", store, "--levels", levels},
         "frames 1\n\nwarp 9\n",
         2,
         "stdin:3: unknown command 'warp'"},
        {"BadModeOnStdin",
         {"--headless", "--script", "-", "--store", store, "--levels", levels},
         "call UIHome.ChangeMode 7\n",
         2,
         "stdin:1: UIHome.ChangeMode: expected 0, 1 or 2"},
        {"BadSeed", {"--headless", "--seed", "abc"}, "", 2, "--seed needs a whole number"},
        // Digits only: " -1" would otherwise read as 2^64 - 1.
        {"SeedWithASign", {"--headless", "--seed", " -1"}, "", 2, "--seed needs a whole number"},
        {"SeedWithAPlus", {"--headless", "--seed", "+5"}, "", 2, "--seed needs a whole number"},
        {"SeedWithASpace", {"--headless", "--seed", "5 "}, "", 2, "--seed needs a whole number"},
        {"FrameTimeBeyondADouble",
         {"--headless", "--dt", "1e999"},
         "",
         2,
         "--dt needs seconds above 0, got '1e999'"},
        {"FrameTimeWithATail",
         {"--headless", "--dt", "0.1s"},
         "",
         2,
         "--dt needs seconds above 0, got '0.1s'"},
        // An empty path is no path: it would silently mean the default file.
        {"EmptyStore", {"--headless", "--store", ""}, "", 2, "--store needs a file path"},
        {"EmptyLevels", {"--headless", "--levels", ""}, "", 2, "--levels needs a folder"},
        {"UnknownOption", {"--fly"}, "", 2, "unknown option '--fly'"},
        {"MissingLevels",
         {"--headless", "--script", "-", "--store", store, "--levels", levels + "-none"},
         "",
         1,
         levels + "-none"},
        {"BadSettings",
         {"--headless", "--script", "-", "--store", store, "--levels", levels, "--settings",
          (folder.path / "settings.json").string()},
         "",
         1,
         (folder.path / "settings.json").string()},
        {"MissingScript",
         {"--headless", "--script", (folder.path / "none.txt").string(), "--store", store,
          "--levels", levels},
         "",
         2,
         "cannot read the script"},
        // Reading must end: no endless line, no file that is no file.
        {"ScriptWithoutLineEnds",
         {"--headless", "--script", "/dev/zero", "--store", store, "--levels", levels},
         "",
         2,
         "/dev/zero:1: a line is at most 4096 characters"},
        {"ScriptIsAFolder",
         {"--headless", "--script", folder.path.string(), "--store", store, "--levels", levels},
         "",
         2,
         folder.path.string() + ": cannot read the script after line 0"},
        {"SettingsIsADevice",
         {"--headless", "--script", "-", "--store", store, "--levels", levels, "--settings",
          "/dev/zero"},
         "",
         1,
         "/dev/zero: cannot read the settings file: not a regular file"},
    };
    for (const Case& c : cases) {
        const RunResult result = RunBinary(folder, c.args, c.input);
        EXPECT_EQ(result.code, c.code) << c.name << ": " << result.err;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << c.name << ": " << result.err;
    }
}

}  // namespace
