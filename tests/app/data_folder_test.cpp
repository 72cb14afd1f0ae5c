// The game finds its own levels and settings from the folder of its program: installed
// (share/boxfall beside bin/) or in a build tree (data/ beside the program).
#include "app/data_folder.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/run_program.hpp"

namespace fs = std::filesystem;

namespace {

using testing_support::ProgramRun;
using testing_support::RunProgram;

// Gives each test an empty folder named after the test and removes it at the end. The suite's name
// is not part of the folder's, so tests built on this class need names that differ across suites,
// or parallel runs would delete each other's files.
class TempTree : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::path(::testing::TempDir()) /
               (std::string("boxfall_data_") +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted earlier run may have left behind.
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override { fs::remove_all(root); }

    fs::path root;
};

// The installed folder is found by going up from the program's folder: /usr/bin leads to /usr and
// then share/boxfall. The other candidate is data directly below the program's folder. Both are
// listed whether or not they exist; looking inside them is left to FindData.
TEST(DataFolderCandidates, InstalledFolderFirstThenTheBuildTree) {
    const std::vector<fs::path> installed = DataFolderCandidates("/usr/bin");
    EXPECT_EQ(installed, (std::vector<fs::path>{"/usr/share/boxfall", "/usr/bin/data"}));
    EXPECT_TRUE(DataFolderCandidates({}).empty()) << "an unknown program folder gives none";
}

using FindDataTest = TempTree;

// Each item is searched for on its own. Both folders hold levels, so the first one wins, but only
// the second holds settings.json, so one run can take its items from different folders. A path
// from the command line is returned as given, without a check that it exists: mine.json is not
// created here.
TEST_F(FindDataTest, TheCommandLineWinsElseTheFirstFolderHoldingTheItem) {
    const fs::path first = root / "first";
    const fs::path second = root / "second";
    fs::create_directories(first / "levels");
    fs::create_directories(second / "levels");
    std::ofstream(second / "settings.json") << "{}";
    const std::vector<fs::path> folders{first, second};

    EXPECT_EQ(FindData("mine.json", kSettingsItem, folders).path, "mine.json");
    EXPECT_EQ(FindData({}, kLevelsItem, folders).path, (first / "levels").string());
    EXPECT_EQ(FindData({}, kSettingsItem, folders).path, (second / "settings.json").string());
}

// The folders are joined with commas and an "and" before the last one. An empty folder list still
// yields an error that names the option, so the player learns how to supply the path.
TEST_F(FindDataTest, AMissingItemNamesEveryFolderTriedAndTheOption) {
    const DataPath missing = FindData({}, kLevelsItem, {root / "a", root / "b", root / "c"});
    EXPECT_TRUE(missing.path.empty());
    const std::string expected = "cannot find the game's levels: looked in " +
                                 (root / "a").string() + ", " + (root / "b").string() + " and " +
                                 (root / "c").string() + "; name it with --levels DIR";
    EXPECT_EQ(missing.error, expected);
    EXPECT_NE(FindData({}, kSettingsItem, {}).error.find("--settings FILE"), std::string::npos);
}

// A copy of the game laid out as installed under a prefix (bin/boxfall and share/boxfall/),
// started from a folder that holds nothing of the game.
class InstalledLayout : public TempTree {
protected:
    void SetUp() override {
        // Must come first, because it wipes the root that the rest of this set-up fills.
        TempTree::SetUp();
        fs::create_directories(root / "prefix" / "bin");
        fs::create_directories(root / "elsewhere");
        // The program is copied so that it starts from the prefix's own bin folder; run from the
        // build tree, it could find the data beside it there.
        fs::copy_file(BOXFALL_BINARY, Program());
        const fs::path data = root / "prefix" / "share" / "boxfall";
        // Makes the parent folders before the copies below, since copying creates no missing
        // parents.
        fs::create_directories(data);
        fs::copy(fs::path(BOXFALL_SOURCE_DIR) / "data" / "levels", data / "levels");
        fs::copy_file(fs::path(BOXFALL_SOURCE_DIR) / "data" / "settings.json",
                      data / "settings.json");
    }
    fs::path Program() const { return root / "prefix" / "bin" / "boxfall"; }
    // Runs the copy with "elsewhere" as its working folder, so relative paths in the arguments
    // resolve there and levels can only be found through the program's own location.
    ProgramRun Start(const std::vector<std::string>& args, const std::string& input = "") const {
        return RunProgram(Program(), args, root / "elsewhere", input);
    }
    // Keeps the saved state inside the temporary tree, away from any store of the player.
    std::string Store() const { return (root / "elsewhere" / "s.sqlite3").string(); }
};

// The script is read from standard input and its dump is parsed as JSON. Level 1 in the call
// appears as levelIndex 0 in the dump, because the index counts from zero. The second run names no
// folder, so the 40 lines must come from the installed levels, and the full path of one file
// confirms it.
TEST_F(InstalledLayout, PlaysAndChecksItsOwnLevelsFromAnyFolder) {
    const ProgramRun played =
        Start({"--headless", "--script", "-", "--store", Store(), "--seed", "2"},
              "call UIHome.ChangeMode 0\ncall LevelChange.ChangeLevel 1\ndump\n");
    ASSERT_EQ(played.code, 0) << played.err;
    const nlohmann::json state = nlohmann::json::parse(played.out);
    EXPECT_EQ(state["gameMode"], 0);
    EXPECT_EQ(state["levelIndex"], 0);

    const ProgramRun checked = Start({"--check-levels"});
    EXPECT_EQ(checked.code, 0) << checked.err;
    const auto lines = std::count(checked.out.begin(), checked.out.end(), '\n');
    EXPECT_EQ(lines, 40) << "one line per level file";
    EXPECT_NE(checked.out.find((root / "prefix/share/boxfall/levels/level01.txt").string()),
              std::string::npos)
        << checked.out.substr(0, 200);
}

TEST_F(InstalledLayout, WithoutItsDataItSaysWhereItLooked) {
    // Leaves neither candidate in place, as bin/data was not created either. The message has to
    // list both, in the order they were tried.
    fs::remove_all(root / "prefix" / "share");
    const ProgramRun run = Start({"--headless", "--script", "-", "--store", Store()});
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find("cannot find the game's settings.json: looked in " +
                           (root / "prefix/share/boxfall").string() + " and " +
                           (root / "prefix/bin/data").string()),
              std::string::npos)
        << run.err;

    // Checking a named folder works without the game's own data: the complaint is about "nowhere"
    // and comes on standard output with the other check results, not as a failure to find the
    // settings.
    const ProgramRun given = Start({"--check-levels", "--levels", "nowhere"});
    EXPECT_EQ(given.code, 1) << "--levels still names the folder to check";
    EXPECT_NE(given.out.find("nowhere"), std::string::npos) << given.out;
}

// Version and help give the same output whatever other options stand beside them, even those that
// would start a headless or scripted run. A bad option exits with 2, which sets it apart from the
// 1 for missing data, and prints the complete help text on standard error.
TEST_F(InstalledLayout, VersionAndHelpAreTheSameInEveryFront) {
    const ProgramRun version = Start({"--version"});
    EXPECT_EQ(version.code, 0);
    EXPECT_EQ(version.out, std::string("boxfall ") + BOXFALL_VERSION + "\n");
    EXPECT_EQ(Start({"--headless", "--version"}).out, version.out);

    const ProgramRun help = Start({"--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.out.find("--version"), std::string::npos);
    EXPECT_NE(help.out.find("exit status: 0"), std::string::npos);
    EXPECT_EQ(Start({"--headless", "--help"}).out, help.out);
    EXPECT_EQ(Start({"--script", "-", "-h"}).out, help.out);

    const ProgramRun bad = Start({"--fly"});
    EXPECT_EQ(bad.code, 2);
    EXPECT_NE(bad.err.find(help.out), std::string::npos) << "a bad line shows the usage";
}

}  // namespace
