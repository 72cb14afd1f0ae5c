// Records of finished endless games: written with the game over and not before, in the same
// commit, kept across a kill of the program, and shown on the records and home screens.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "engine/platform/platform.hpp"
#include "scenarios/scenario_app.hpp"
#include "scene/state_dump.hpp"
#include "store/records.hpp"

extern char** environ;

namespace {

using scenario::json;
using scenario::ScenarioApp;
using scenario::TempFolder;
namespace fs = std::filesystem;

struct Folder : TempFolder {
    Folder() { Write("levels/level01.txt", scenario::PlainLevel()); }
};

constexpr const char* kDropAndWait = "call ControlGame.HardDrop\nframes 31\ndump\n";

// The rows of the records table as another process reads the file; -1 without the table.
int StoredRecords(const fs::path& store) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(store.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    int count = -1;
    sqlite3_exec(
        db, "SELECT count(*) FROM records",
        [](void* out, int, char** values, char**) {
            *static_cast<int*>(out) = std::stoi(values[0]);
            return 0;
        },
        &count, nullptr);
    sqlite3_close(db);
    return count;
}

// What `dump records` prints, without the quit path that ends a script.
json Records(ScenarioApp& game) {
    return *DumpPart(*game.app.scene, "records");
}

// Drops pieces in the middle until the board is full and the revival countdown runs.
json PlayToALoss(ScenarioApp& game) {
    for (int i = 0; i < 40; ++i) {
        game.Call("ControlGame.HardDrop");
        game.Frames(31);
        const json dump = game.Dump();
        if (scenario::Menu(dump, "lost")) return dump;
    }
    ADD_FAILURE() << "no loss after 40 pieces";
    return {};
}

TEST(Records, AGameIsRecordedWithItsGameOverInTheSameCommitAndOnlyThen) {
    Folder folder;
    ScenarioApp game(folder);
    ASSERT_TRUE(game.Built()) << game.error;
    dynamic_cast<engine::RecordingPlatform&>(game.app.scene->GetPlatform())
        .SetLocalTime("2025-06-01 12:00");
    game.Call("UIHome.ChangeMode", "1");
    const json lost = PlayToALoss(game);
    EXPECT_TRUE(Records(game)["records"].empty())
        << "a lost game waiting for its revival is not over";
    EXPECT_EQ(StoredRecords(folder.Store()), 0);

    const json tally = Records(game)["tally"];
    game.Call("ControlGame.GameOver");
    // The game ends with its game over, before any advertisement: the record and the game's
    // own end (its saved game marked finished) reach the file with the same frame.
    EXPECT_EQ(game.app.scene->Store().GetInt("TestHardMode222222NextPiece"), -1);
    EXPECT_EQ(StoredRecords(folder.Store()), 0) << "written with the frame, not before";
    game.Frames(1);
    ASSERT_EQ(StoredRecords(folder.Store()), 1);
    EXPECT_EQ(game.app.scene->Store().GetInt("TestHardMode222222NextPiece"), -1);
    const json records = Records(game)["records"];
    ASSERT_EQ(records.size(), 1u);
    const json expected = {{"mode", 1},
                           {"score", lost["score"]},
                           {"rows", tally["rows"]},
                           {"pieces", tally["pieces"]},
                           {"seconds", std::lround(tally["seconds"].get<double>())},
                           {"date", "2025-06-01 12:00"}};
    EXPECT_EQ(records[0], expected);
    EXPECT_GT(records[0]["pieces"], 5);
    EXPECT_GT(records[0]["seconds"], 5) << "the play time, paused time left out";

    // A second game over of the same game, and a game abandoned by restart, add nothing.
    game.Call("ControlGame.GameOver");
    game.Frames(3);
    game.Call("ControlGame.Restart");
    game.Frames(70);
    game.Call("ControlGame.Restart");
    game.Frames(3);
    EXPECT_EQ(StoredRecords(folder.Store()), 1);
}

TEST(Records, ALostGameLeftOrQuitIsRecordedAsItEnds) {
    for (const char* leave : {"call ControlGame.ReturnHome\n", "call ControlGame.Restart\n", ""}) {
        Folder folder;
        {
            ScenarioApp game(folder);
            ASSERT_TRUE(game.Built()) << game.error;
            game.Call("UIHome.ChangeMode", "1");
            PlayToALoss(game);
            game.Script(std::string(leave) + "frames 2\n");  // the script's end quits
        }
        EXPECT_EQ(StoredRecords(folder.Store()), 1) << (*leave != '\0' ? leave : "quit");
    }
}

// The game binary, fed its script line by line through a pipe, its dumps read back.
class LiveGame {
public:
    explicit LiveGame(const fs::path& store) {
        int in[2];
        int out[2];
        EXPECT_EQ(pipe(in), 0);
        EXPECT_EQ(pipe(out), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, in[1]);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        std::vector<std::string> args = {BOXFALL_BINARY, "--headless",   "--script", "-",
                                         "--store",      store.string(), "--seed",   "5"};
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        EXPECT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        close(in[0]);
        close(out[1]);
        toGame = in[1];
        fromGame = out[0];
    }
    ~LiveGame() {
        close(toGame);
        close(fromGame);
        if (pid > 0) waitpid(pid, nullptr, 0);
    }

    /// Sends script lines that end in one dump and returns that dump.
    json Ask(const std::string& lines) {
        EXPECT_EQ(write(toGame, lines.data(), lines.size()), static_cast<ssize_t>(lines.size()));
        std::string line;
        char c = 0;
        while (read(fromGame, &c, 1) == 1 && c != '\n')
            line += c;
        return json::parse(line, nullptr, false);
    }
    /// The program dies at once: nothing after its last frame's commit is kept.
    void Kill() {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        pid = -1;
    }

private:
    pid_t pid = -1;
    int toGame = -1;
    int fromGame = -1;
};

TEST(Records, RecordsAndTheRunningTallyAreKeptAcrossAKill) {
    Folder folder;
    json tally;
    {
        LiveGame live(folder.Store());
        live.Ask("call UIHome.ChangeMode 1\ndump\n");
        bool lost = false;
        for (int i = 0; i < 40 && !lost; ++i)
            lost = scenario::Menu(live.Ask(kDropAndWait), "lost");
        ASSERT_TRUE(lost);
        const json over = live.Ask("call ControlGame.GameOver\nframes 3\ndump records\n");
        ASSERT_EQ(over["records"].size(), 1u);
        // A new game, three pieces in, then the kill.
        live.Ask("call ControlGame.Restart\nframes 61\ndump\n");
        for (int i = 0; i < 3; ++i)
            live.Ask(kDropAndWait);
        tally = live.Ask("dump records\n")["tally"];
        live.Kill();
    }
    EXPECT_EQ(StoredRecords(folder.Store()), 1);
    EXPECT_EQ(tally["pieces"], 3);
    ScenarioApp again(folder);
    ASSERT_TRUE(again.Built()) << again.error;
    const std::vector<json> dumps =
        again.Script("dump records\ncall UIHome.ChangeMode 1\ndump records\n");
    EXPECT_EQ(dumps[0]["records"].size(), 1u);
    EXPECT_EQ(dumps[1]["tally"]["pieces"], 3) << "the resumed game goes on counting";
    EXPECT_EQ(dumps[1]["tally"]["rows"], tally["rows"]);
}

TEST(Records, TheRecordsScreenShowsTheTopTenAndTheTotalsOfAMode) {
    Folder folder;
    ScenarioApp game(folder);
    ASSERT_TRUE(game.Built()) << game.error;
    for (int i = 0; i < 12; ++i) {
        game.Get<RecordsManager>().Add({GameMode::Classic, 100 * (i % 6), i, 10 + i, 60 * i,
                                        "2025-01-0" + std::to_string(i % 9 + 1) + " 10:00"});
    }
    game.Get<RecordsManager>().Add({GameMode::HardMode, 9999, 1, 2, 3, "2025-02-01 09:00"});
    game.Call("UIRecords.Open");
    game.Call("UIRecords.ShowMode", "2");
    engine::Scene& scene = *game.app.scene;
    auto text = [&scene](const std::string& name) {
        return scene.Find(name)->GetComponent<engine::UIText>()->text;
    };
    EXPECT_EQ(text("RecordsBest"), "BEST 500");
    EXPECT_EQ(text("RecordsTotals"), "GAMES 12   ROWS 66   PIECES 186   TIME 1h 06m");
    // Scores 500 (games 5 and 11), 400 (4 and 10), ...: the earlier game first on a tie.
    EXPECT_EQ(text("RecordsSCORE1"), "500");
    EXPECT_EQ(text("RecordsROWS1"), "5");
    EXPECT_EQ(text("RecordsROWS2"), "11");
    EXPECT_EQ(text("RecordsTIME2"), "11m 00s");
    EXPECT_EQ(text("RecordsDATE2"), "2025-01-03");
    EXPECT_EQ(text("RecordsSCORE10"), "100");
    EXPECT_FALSE(scene.Find("RecordsEmpty")->ActiveInHierarchy());
    game.Call("UIRecords.ShowMode", "1");
    EXPECT_EQ(text("RecordsBest"), "BEST 9999");
    EXPECT_EQ(text("RecordsSCORE2"), "") << "one HardMode game";
    EXPECT_TRUE((*DumpPart(scene, "screens"))["records"]);
}

TEST(Records, TheHomeScreenShowsEachModesBestAndAGameToResume) {
    Folder folder;
    ScenarioApp game(folder);
    ASSERT_TRUE(game.Built()) << game.error;
    game.Call("UIHome.ChangeMode", "1");
    PlayToALoss(game);
    // The script's end takes the quit path: no game stands lost by then.
    const std::vector<json> dumps = game.Script(
        "call ControlGame.GameOver\nframes 3\ndump\ncall ControlGame.ReturnHome\nframes 1\n"
        "call UIHome.ChangeMode 2\nseconds 1.05\ncall ControlGame.HardDrop\nframes 31\ndump\n"
        "call ControlGame.ReturnHome\nframes 1\ndump screens\n");
    const int hardBest = dumps[0]["score"];
    const int classicScore = dumps[1]["score"];
    ASSERT_GT(classicScore, 0);
    EXPECT_EQ(dumps[2]["texts"]["hardModeCaption"], "BEST " + std::to_string(hardBest));
    EXPECT_EQ(dumps[2]["texts"]["classicCaption"],
              "BEST 0   RESUME " + std::to_string(classicScore));
}

// Rows written by another program or an edit: a negative count reads as 0 before the totals add
// it up, so that neither a sum overflows nor a negative figure shows.
TEST(Records, NegativeCountsInStoredRowsReadAsZero) {
    Folder folder;
    { ScenarioApp(folder).Script("quit\n"); }  // makes the file and its records table
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(folder.Store().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "INSERT INTO records (mode, score, rows, pieces, seconds, date) VALUES"
                           " (2, -7, -2147483648, -1, -60, '2025-03-01'),"
                           " (2, 300, 5, 12, 90, '2025-03-02')",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    ScenarioApp game(folder);
    ASSERT_TRUE(game.Built()) << game.error;
    const ModeTotals totals = game.Get<RecordsManager>().Totals(GameMode::Classic);
    EXPECT_EQ(totals.games, 2);
    EXPECT_EQ(totals.rows, 5);
    EXPECT_EQ(totals.pieces, 12);
    EXPECT_EQ(totals.seconds, 90);
    EXPECT_EQ(totals.best, 300);
    const GameRecord odd = game.Get<RecordsManager>().All().front();
    EXPECT_EQ(odd.score, 0);
    EXPECT_EQ(odd.rows, 0);
    EXPECT_EQ(odd.seconds, 0);
}

TEST(Records, PlayTimeReadsInTheLargestUnitsThatFit) {
    const std::pair<int32_t, const char*> cases[] = {
        {0, "0s"},        {59, "59s"},      {60, "1m 00s"}, {605, "10m 05s"},
        {3600, "1h 00m"}, {7384, "2h 03m"}, {-5, "0s"}};
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(PlayTimeText(seconds), text) << seconds;
}

}  // namespace
