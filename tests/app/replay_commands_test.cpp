// The replay and bot commands of the binary, run with an argument vector in a folder of
// their own: exit codes, what they print, and the files they write.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/prefs_fixture.hpp"
#include "scenarios/scenario_app.hpp"
#include "support/run_program.hpp"

namespace {

using scenario::TempFolder;
using testing_support::ProgramRun;

// Reads in binary mode, so a later comparison sees the very bytes the program wrote. A file that
// cannot be opened gives an empty string.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct ReplayCommands : ::testing::Test {
    void SetUp() override { folder.Write("levels/level01.txt", scenario::PlainLevel()); }

    // The vector is taken by value because the common options are appended to it. The loop ends on
    // --settings, whose value is the path pushed right after it, so the two must stay together.
    // Runs within one test share the store file, which is how a game recorded by one command can
    // be exported or listed by the next.
    ProgramRun Run(std::vector<std::string> args, const std::string& input = "") {
        for (const char* option : {"--store", "prefs.sqlite3", "--levels", "levels", "--settings"})
            args.emplace_back(option);
        args.push_back(std::string(BOXFALL_SOURCE_DIR) + "/data/settings.json");
        return testing_support::RunProgram(BOXFALL_BINARY, args, folder.path, input);
    }

    // A short Classic game played through the script driver, kept in the store, exported.
    std::string RecordedReplay() {
        // The dash makes the program take its script from the input text, and the fixed seed keeps
        // the game repeatable.
        const ProgramRun played = Run({"--headless", "--script", "-", "--seed", "9"},
                                      "call UIHome.ChangeMode 2\nframes 40\npress left\nframes 3\n"
                                      "release left\npress x\nframes 90\npress down\nframes 200\n");
        // EXPECT here, not ASSERT: a fatal assertion returns without a value, which a function
        // returning a string cannot do.
        EXPECT_EQ(played.code, 0) << played.err;
        const ProgramRun exported = Run({"--export-replay", "last", "game.replay"});
        EXPECT_EQ(exported.code, 0) << exported.err;
        return ReadFile(folder.path / "game.replay");
    }

    TempFolder folder;
};

TEST_F(ReplayCommands, AHeadlessReplayExitsZeroOnlyWhenItsFinalHashMatches) {
    const std::string text = RecordedReplay();
    // Without a recorded left press the hash could match even if the replay dropped its input, so
    // the text is checked first.
    ASSERT_NE(text.find(" left "), std::string::npos) << text;
    ProgramRun run = Run({"--headless", "--replay", "game.replay"});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_TRUE(nlohmann::json::parse(run.out)["matched"].get<bool>()) << run.out;

    // The end of another game: the replay plays to the end and says it differs there.
    std::string other = text;
    // rfind picks the last hash in the text, and 5 is the length of "hash ": a match at 200 puts
    // the first digit at 205.
    const size_t hash = other.rfind("hash ") + 5;
    // A 0 becomes 1 and any other digit becomes 0, so the value is sure to change while the line
    // keeps its form.
    other[hash] = other[hash] == '0' ? '1' : '0';
    folder.Write("other.replay", other);
    run = Run({"--headless", "--replay", "other.replay"});
    EXPECT_EQ(run.code, 1);
    const nlohmann::json verdict = nlohmann::json::parse(run.out);
    EXPECT_FALSE(verdict["matched"].get<bool>());
    // Only the final hash was touched, so the mismatch must be reported at the last step, not
    // earlier.
    EXPECT_EQ(verdict["step"], verdict["steps"]);
    EXPECT_NE(run.err.find("other.replay: step " + verdict["step"].dump() + ": "),
              std::string::npos)
        << run.err;
}

TEST_F(ReplayCommands, AReplayOfAnotherVersionOrNoReplayAtAllIsRefused) {
    std::string text = RecordedReplay();
    // Replaces the first line up to, but not including, its newline, so the rest of the replay
    // stays as it was.
    text.replace(0, text.find('\n'), "boxfall-replay 7");
    folder.Write("future.replay", text);
    ProgramRun run = Run({"--headless", "--replay", "future.replay"});
    // When playing a replay, exit code 2 marks one that could not be read at all; 1 is for one
    // that played and differed.
    EXPECT_EQ(run.code, 2);
    EXPECT_NE(run.err.find("future.replay: line 1: version 7 of the replay text form; this "
                           "program reads version 1 only"),
              std::string::npos)
        << run.err;
    run = Run({"--headless", "--replay", "missing.replay"});
    EXPECT_EQ(run.code, 2);
    EXPECT_NE(run.err.find("missing.replay: cannot read the replay file"), std::string::npos);
}

// Files no game made end at once with a bad-file exit: no endless read, no endless play.
TEST_F(ReplayCommands, HostileReplayFilesAreRefusedBeforeTheyArePlayed) {
    folder.Write("big.replay", "boxfall-replay 1\n");
    std::filesystem::resize_file(folder.path / "big.replay", 5u << 20);  // sparse
    std::string frozen = RecordedReplay();
    const size_t setting = frozen.find("setting timeToMoveDownLow ");
    frozen.replace(setting, frozen.find('\n', setting) - setting, "setting timeToMoveDownLow 3e38");
    frozen.replace(frozen.rfind("end "), std::string::npos,
                   "end left steps 9223372036854775807 score 0 hash 0000000000000000\n");
    folder.Write("frozen.replay", frozen);
    const struct {
        const char* file;
        std::string error;
    } cases[] = {
        {"/dev/zero", "/dev/zero: cannot read the replay file: not a regular file"},
        {"big.replay",
         "big.replay: cannot read the replay file: too large (5242880 bytes; at most 4194304"},
        {"frozen.replay", "needs seconds above 0 to 10"},
    };
    for (const auto& c : cases) {
        for (const char* option : {"--replay", "--import-replay"}) {
            std::vector<std::string> args = {option, c.file};
            if (std::string(option) == "--replay") args.insert(args.begin(), "--headless");
            const ProgramRun run = Run(args);
            EXPECT_EQ(run.code, 2) << option << " " << c.file << ": " << run.err;
            EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err;
        }
    }
    EXPECT_TRUE(Run({"--list-replays"}).out.find("\"number\":2") == std::string::npos)
        << "nothing hostile is kept";
}

TEST_F(ReplayCommands, AnImportedReplayIsKeptAndExportsAsItCame) {
    const std::string text = RecordedReplay();
    folder.Write("copy.replay", text);
    const ProgramRun imported = Run({"--import-replay", "copy.replay"});
    EXPECT_EQ(imported.code, 0) << imported.err;
    // The recorded game already took number 1.
    EXPECT_EQ(imported.out, "kept as replay 2\n");
    const ProgramRun listed = Run({"--list-replays"});
    std::istringstream lines(listed.out);
    std::vector<nlohmann::json> kept;
    for (std::string line; std::getline(lines, line);)
        kept.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0]["hash"], kept[1]["hash"]);
    EXPECT_EQ(kept[1]["mode"], "Classic");
    // With no file name after the number, the replay text goes to standard output.
    EXPECT_EQ(Run({"--export-replay", "2"}).out, text);
    EXPECT_EQ(Run({"--export-replay", "3"}).code, 1);
    folder.Write("broken.replay", "boxfall-replay 1\nmode Classic\n");
    EXPECT_EQ(Run({"--import-replay", "broken.replay"}).code, 2);
    EXPECT_EQ(Run({"--list-replays"}).out, listed.out) << "nothing is kept from a broken file";
}

// Rows another program wrote with bytes that are not UTF-8: listed and dumped with the bad
// bytes replaced, never an abort.
TEST_F(ReplayCommands, StoredTextThatIsNotUtf8IsListedAndDumpedRepaired) {
    RecordedReplay();
    {
        prefs_test::RawDb edited((folder.path / "prefs.sqlite3").string());
        edited.Exec(
            "UPDATE replays SET ending = CAST(X'6F76FF' AS TEXT), hash = CAST(X'C0' AS TEXT)");
        edited.Exec(
            "CREATE TABLE IF NOT EXISTS records(id INTEGER PRIMARY KEY, mode INTEGER, "
            "score INTEGER, rows INTEGER, pieces INTEGER, seconds INTEGER, date TEXT)");
        edited.Exec(
            "INSERT INTO records(mode, score, rows, pieces, seconds, date) "
            "VALUES(2, 40, 1, 9, 30, CAST(X'32303235E2' AS TEXT))");
    }
    const ProgramRun listed = Run({"--list-replays"});
    ASSERT_EQ(listed.code, 0) << listed.err;
    const nlohmann::json line = nlohmann::json::parse(listed.out);
    EXPECT_EQ(line["ending"], "ov\xEF\xBF\xBD");
    EXPECT_EQ(line["hash"], "\xEF\xBF\xBD");
    EXPECT_NE(listed.err.find("not UTF-8"), std::string::npos) << listed.err;

    const ProgramRun dumped = Run({"--headless", "--script", "-"}, "dump records\n");
    ASSERT_EQ(dumped.code, 0) << dumped.err;
    const nlohmann::json records = nlohmann::json::parse(dumped.out)["records"];
    ASSERT_FALSE(records.empty()) << dumped.out;
    EXPECT_EQ(records.back()["date"], "2025\xEF\xBF\xBD");
}

TEST_F(ReplayCommands, HeadlessBotGamesPrintOneLineEach) {
    const ProgramRun run = Run({"--headless", "--bot", "--mode", "hard", "--games", "2", "--seed",
                                "4", "--max-pieces", "30"});
    ASSERT_EQ(run.code, 0) << run.err;
    std::istringstream lines(run.out);
    std::vector<nlohmann::json> games;
    for (std::string line; std::getline(lines, line);)
        games.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(games.size(), 2u);
    for (size_t i = 0; i < games.size(); ++i) {
        // Seeds count up from the given one: game 0 has seed 4, game 1 has seed 5.
        EXPECT_EQ(games[i]["seed"], 4 + i);
        EXPECT_EQ(games[i]["mode"], "HardMode");
        // Equal to --max-pieces: the games stopped at the limit, not by a win.
        EXPECT_EQ(games[i]["pieces"], 30);
        EXPECT_GT(games[i]["steps"].get<int>(), 0);
        EXPECT_FALSE(games[i]["won"].get<bool>());
        EXPECT_TRUE(games[i].contains("rows") && games[i].contains("score"));
    }
    EXPECT_TRUE(Run({"--list-replays"}).out.empty()) << "bot games leave the store alone";
}

// A level past the last one is a bad command line, in the window and headless alike, rather
// than a game that never starts.
TEST_F(ReplayCommands, ABotLevelPastTheLastLevelIsABadCommandLine) {
    for (const bool headless : {true, false}) {
        std::vector<std::string> args = {"--bot", "--mode", "level", "--level", "2"};
        if (headless) args.insert(args.end(), {"--headless", "--games", "1"});
        const ProgramRun run = Run(args);
        EXPECT_EQ(run.code, 2) << run.err;
        EXPECT_NE(run.err.find("--level 2: the game has levels 1 to 1"), std::string::npos)
            << run.err;
    }
    EXPECT_EQ(Run({"--headless", "--bot", "--mode", "level", "--level", "1", "--games", "1",
                   "--max-pieces", "3"})
                  .code,
              0);
}

TEST_F(ReplayCommands, TheLevelCheckFailsOnALevelNoGameWinsAndWritesItsReport) {
    // Level 2 asks for more points than its few pieces can score before the board is full;
    // the third file cannot be played at all.
    std::vector<std::string> full(19, "1.1.1.1.1.1");
    full[0] = full[1] = full[2] = "...........";
    folder.Write("levels/level02.txt", scenario::LevelText("1_99999", "0_0", full));
    folder.Write("levels/level03.txt", scenario::LevelText("2_1", "0_0", {"1.........."}));
    const ProgramRun run = Run({"--validate-levels", "levels", "--seeds", "2", "--max-pieces", "40",
                                "--report", "levels.md", "--replays", "won"});
    EXPECT_EQ(run.code, 1) << run.err;
    EXPECT_NE(run.err.find("some levels were never won"), std::string::npos);
    EXPECT_NE(run.err.find("level03.txt: the board has 1 rows"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("some level files cannot be played"), std::string::npos);
    std::istringstream lines(run.out);
    std::vector<nlohmann::json> levels;
    for (std::string line; std::getline(lines, line);)
        levels.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[0]["missions"], "Clear 5 rows");
    EXPECT_EQ(levels[0]["games"], 2);
    EXPECT_FALSE(levels[1]["won"].get<bool>());
    const std::string report = ReadFile(folder.path / "levels.md");
    EXPECT_NE(report.find("| 2 | level | Score 99999 points | **no** |"), std::string::npos)
        << report;
    EXPECT_EQ(std::filesystem::exists(folder.path / "won/level01.replay"),
              levels[0]["won"].get<bool>());
    EXPECT_FALSE(std::filesystem::exists(folder.path / "won/level02.replay"));
}

}  // namespace
