// The real binary plays a Classic game and is killed at random moments (a fixed seed, a few
// dozen kills), each run resuming from what the previous one left. After every kill the store
// file must pass SQLite's integrity check and hold exactly what the game had saved at the end
// of one whole frame (the same game replayed in this process finds that frame), and the next
// run must resume exactly the game the file holds.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/prefs/sqlite_handles.hpp"
#include "scenarios/scenario_app.hpp"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using scenario::json;
using scenario::ScenarioApp;
using scenario::TempFolder;

constexpr uint64_t kGameSeed = 11;
constexpr int kKills = 36;
constexpr int kMaxDelayMilliseconds = 150;
// Longer than any run lasts before its kill; the replay looks this far for the killed frame.
constexpr int kPlayFrames = 60000;

// ---- The play: key presses and frames, as a script for the binary and as calls in process ----

struct Step {
    std::optional<engine::Key> press;  ///< pressed, then released after `hold` frames
    int hold = 0;
    int frames = 0;  ///< frames after the release
};

// A player that moves, turns and drops pieces across the board, with pauses between.
std::vector<Step> MakePlay(uint32_t seed, int frames) {
    std::mt19937 draws(seed);
    const engine::Key keys[] = {engine::Key::Left, engine::Key::Right, engine::Key::Up,
                                engine::Key::Down, engine::Key::Down};
    std::vector<Step> play;
    for (int total = 0; total < frames;) {
        Step step;
        step.press = keys[draws() % 5];
        step.hold = static_cast<int>(draws() % 24);
        step.frames = static_cast<int>(draws() % 12);
        total += step.hold + step.frames;
        play.push_back(step);
    }
    return play;
}

std::string Script(const std::vector<Step>& play) {
    std::string script = "call UIHome.ChangeMode 2\ndump\n";
    for (const Step& step : play) {
        const std::string key(engine::KeyName(*step.press));
        script += "press " + key + "\nframes " + std::to_string(step.hold) + "\nrelease " + key +
                  "\nframes " + std::to_string(step.frames) + "\n";
    }
    return script;
}

// ---- The store file as another process sees it ------------------------------------------------

using Rows = std::map<std::string, std::string>;  // key -> "integer 5", "text ..."

class StoreFile {
public:
    explicit StoreFile(const fs::path& path) {
        sqlite3* raw = nullptr;
        sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
        connection.reset(raw);
    }
    std::string Integrity() {
        std::string verdict;
        engine::RunFixed(connection.get(), "PRAGMA integrity_check",
                         [&](sqlite3_stmt* row) { verdict += engine::ColumnText(row, 0); });
        return verdict;
    }
    /// Every key of `prefs`, and the number of rows of every other table (the records, whose
    /// rows carry the wall-clock date and so differ between the binary and the replay).
    Rows Read() {
        Rows rows;
        engine::RunFixed(connection.get(), "SELECT key, typeof(value), value FROM prefs",
                         [&](sqlite3_stmt* row) {
                             rows[engine::ColumnText(row, 0)] =
                                 engine::ColumnText(row, 1) + " " + engine::ColumnText(row, 2);
                         });
        std::vector<std::string> tables;
        engine::RunFixed(connection.get(),
                         "SELECT name FROM sqlite_master WHERE type = 'table' AND name != 'prefs'",
                         [&](sqlite3_stmt* row) { tables.push_back(engine::ColumnText(row, 0)); });
        for (const std::string& table : tables) {
            const std::string count = "SELECT count(*) FROM " + table;
            engine::RunFixed(connection.get(), count.c_str(), [&](sqlite3_stmt* row) {
                rows["rows of table " + table] = engine::ColumnText(row, 0);
            });
        }
        return rows;
    }

private:
    engine::SqliteConnection connection;
};

int Integer(const Rows& rows, const std::string& key) {
    const auto found = rows.find(key);
    if (found == rows.end() || found->second.rfind("integer ", 0) != 0) return 0;
    return std::stoi(found->second.substr(8));
}

json Text(const Rows& rows, const std::string& key) {
    const auto found = rows.find(key);
    if (found == rows.end() || found->second.rfind("text ", 0) != 0) return json();
    return json::parse(found->second.substr(5), nullptr, false);
}

// What the dump of a game resumed from `rows` shows: the saved board, the saved piece's cells
// that the board holds, the saved next and hold pieces and score; a fresh game for a finished one.
json ResumedFrom(const Rows& rows) {
    std::vector<std::string> board(19, "...........");
    json current = json::array();
    if (Integer(rows, "NextPiece") == -1) {
        return {{"board", board}, {"current", current}, {"score", 0}, {"holdType", -1}};
    }
    const json columns = Text(rows, "Matrix")["Items"];
    for (int x = 0; x < 11; ++x) {
        const json cells = json::parse(columns[static_cast<size_t>(x)].get<std::string>())["Items"];
        for (int y = 0; y < 19; ++y) {
            const int color = cells[static_cast<size_t>(y)].get<int>();
            if (color != 0)
                board[static_cast<size_t>(18 - y)][static_cast<size_t>(x)] =
                    static_cast<char>('0' + color);
        }
    }
    const json xs = Text(rows, "CurrentPieceX")["Items"];
    const json ys = Text(rows, "CurrentPieceY")["Items"];
    for (size_t i = 0; i < xs.size(); ++i) {
        const int x = xs[i].get<int>();
        const int y = ys[i].get<int>();
        if (board[static_cast<size_t>(18 - y)][static_cast<size_t>(x)] != '.')
            current.push_back({x, y});
    }
    return {{"board", board},
            {"current", current},
            {"score", Integer(rows, "Score")},
            {"holdType", Integer(rows, "HoldPiece")}};
}

json Resumed(const json& dump) {
    return {{"board", dump["board"]},
            {"current", dump["current"]},
            {"score", dump["score"]},
            {"holdType", dump["holdType"]}};
}

// ---- The binary ---------------------------------------------------------------------------------

struct Process {
    pid_t pid = -1;
    int out = -1;
};

Process Start(const std::vector<std::string>& args, const fs::path& errFile) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    std::vector<char*> argv;
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    Process run;
    if (posix_spawn(&run.pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) run.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    run.out = pipeFds[0];
    return run;
}

// The first line the binary prints; empty when it ends without one.
std::string FirstLine(int fd) {
    std::string line;
    char c = 0;
    while (read(fd, &c, 1) == 1 && c != '\n')
        line += c;
    return line;
}

// ---- The replay in this process -----------------------------------------------------------------

// Plays `play` on a copy of the store from before the run and returns the frame after which
// the copy held `killed`, or -1 when no frame did. Frame 0 is the moment before the first frame.
int FrameHolding(const Rows& killed, const fs::path& copy, const fs::path& levels,
                 const std::vector<Step>& play) {
    ScenarioApp game(copy, levels, kGameSeed);
    if (!game.Built()) return -1;
    StoreFile file(copy);
    game.Call("UIHome.ChangeMode", "2");
    int frame = 0;
    if (file.Read() == killed) return frame;
    auto frames = [&](int count) {
        for (int i = 0; i < count; ++i) {
            game.Frames(1);
            ++frame;
            if (file.Read() == killed) return true;
        }
        return false;
    };
    for (const Step& step : play) {
        game.Get<GameControls>().KeyDown(*step.press);
        if (frames(step.hold)) return frame;
        game.Get<GameControls>().KeyUp(*step.press);
        if (frames(step.frames)) return frame;
    }
    return -1;
}

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(KilledGame, EveryKillLeavesAWholeFrameAndEveryResumeIsWhole) {
    TempFolder folder;
    const fs::path levels = fs::path(BOXFALL_SOURCE_DIR) / "data" / "levels";
    const fs::path store = folder.Store();
    const fs::path copy = folder.path / "replay.sqlite3";
    const fs::path errFile = folder.path / "stderr.txt";
    std::mt19937 kills(20240611);
    int framesReached = 0;

    for (int round = 0; round < kKills; ++round) {
        SCOPED_TRACE("kill " + std::to_string(round + 1));
        const std::vector<Step> play = MakePlay(static_cast<uint32_t>(kills()), kPlayFrames);
        folder.Write("play.txt", Script(play));
        // The file as the run finds it, whole and checkpointed (closing the last connection
        // folds the write-ahead log into it): the replay starts from a copy of it.
        Rows before;
        if (fs::exists(store)) before = StoreFile(store).Read();
        for (const char* suffix : {"", "-wal", "-shm"})
            fs::remove(copy.string() + suffix);
        if (fs::exists(store)) fs::copy_file(store, copy);

        Process run = Start({BOXFALL_BINARY, "--headless", "--script",
                             (folder.path / "play.txt").string(), "--store", store.string(),
                             "--levels", levels.string(), "--seed", std::to_string(kGameSeed)},
                            errFile);
        ASSERT_GT(run.pid, 0) << "cannot start " << BOXFALL_BINARY;
        // Most kills come during play; every fourth while the program starts and opens the file.
        const bool duringStart = round % 4 == 3;
        const std::string first = duringStart ? std::string() : FirstLine(run.out);
        const auto delay = std::chrono::milliseconds(kills() % kMaxDelayMilliseconds);
        std::this_thread::sleep_for(duringStart ? delay / 3 : delay);
        kill(run.pid, SIGKILL);
        int status = 0;
        waitpid(run.pid, &status, 0);
        close(run.out);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the run ended before its kill: " << ReadAll(errFile);

        if (!duringStart) {
            ASSERT_FALSE(first.empty()) << "the run printed no dump: " << ReadAll(errFile);
            if (!before.empty()) {
                EXPECT_EQ(Resumed(json::parse(first)), ResumedFrom(before))
                    << "the resume is not the saved game";
            }
        }
        if (!fs::exists(store)) continue;  // killed before it made the file
        Rows after;
        {
            StoreFile file(store);
            ASSERT_EQ(file.Integrity(), "ok");
            after = file.Read();
        }
        if (after == before) continue;  // killed before its first commit
        const int frame = FrameHolding(after, copy, levels, play);
        ASSERT_GE(frame, 0) << "the killed file holds no whole frame of the game (killed after "
                            << delay.count() << " ms)";
        framesReached += frame;
    }
    EXPECT_GT(framesReached, 0) << "every kill landed before the first frame";
}

}  // namespace
