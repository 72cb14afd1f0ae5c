// A game's end with a full replay archive in the store file: the finished game's replay is
// kept, the archive drops the one it no longer keeps, and the frame commits. The replays are of
// the size a long game writes (about 26 kB of text, as an archive of 3,000 games in 78 MB).
// Counters: the process's resident memory before and after the runs, and the rows the store
// holds in memory.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <system_error>

#include "engine/prefs/sqlite_store.hpp"
#include "replay/replay_archive.hpp"
#include "replay/replay_text.hpp"

namespace {

namespace fs = std::filesystem;

Replay LongGame(int32_t score) {
    Replay replay;
    replay.mode = GameMode::Classic;
    replay.score = score;
    replay.ending = ReplayEnding::Over;
    const Command commands[] = {Command::MoveLeft, Command::StopHorizontal, Command::Rotate,
                                Command::HardDrop};
    for (int64_t i = 0; i < 2400; ++i) {
        replay.commands.push_back(
            {i * 9, {commands[i % 4]}, false, static_cast<uint16_t>(i * 7919)});
    }
    replay.steps = 2400 * 9;
    return replay;
}

double ResidentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1048576.0;
}

class TempStore {
public:
    TempStore()
        : dir(fs::temp_directory_path() /
              ("boxfall-archive-bench-" + std::to_string(std::random_device{}()))) {}
    ~TempStore() {
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
    std::string Path() const { return (dir / "prefs.sqlite3").string(); }

private:
    fs::path dir;
};

// Fills the archive past its bound, then times game ends in a store opened afresh.
void BM_GameEndWithAFullArchive(benchmark::State& state) {
    TempStore file;
    const Replay game = LongGame(100);
    {
        engine::SqliteStore filling(file.Path());
        for (size_t i = 0; i < kNewestReplaysKept + 10; ++i) {
            ArchiveReplay(filling, game);
            filling.CommitFrame();
        }
    }
    engine::SqliteStore store(file.Path());
    ReadArchive(store);
    const double before = ResidentMegabytes();
    for (auto _ : state) {
        ArchiveReplay(store, game);
        store.CommitFrame();
    }
    state.counters["rss_before_MB"] = before;
    state.counters["rss_after_MB"] = ResidentMegabytes();
    state.counters["rows_in_memory"] = static_cast<double>(store.Rows(ReplayTable().name).size());
    state.counters["replay_kB"] = static_cast<double>(ReplayToText(game).size()) / 1024.0;
}
BENCHMARK(BM_GameEndWithAFullArchive)->Unit(benchmark::kMillisecond)->Iterations(3000);

// An archive of before the bound, 3,000 replays in the file: opening reads their heads (not
// timed), and the first game end drops a few of them. Timed once.
void BM_FirstGameEndOverAnOversizedArchive(benchmark::State& state) {
    TempStore file;
    const Replay game = LongGame(100);
    const std::string text = ReplayToText(game);
    {
        engine::SqliteStore filling(file.Path());
        filling.DefineTable(ReplayTable());
        for (int i = 0; i < 3000; ++i) {
            filling.AppendRow(ReplayTable().name, {2, 1, std::string("over"), 21600, 100,
                                                   std::string("00000000000000ff"), text});
        }
        filling.CommitFrame();
    }
    const double before = ResidentMegabytes();
    for (auto _ : state) {
        state.PauseTiming();
        engine::SqliteStore store(file.Path());
        ReadArchive(store);
        state.counters["rss_open_MB"] = ResidentMegabytes();
        state.ResumeTiming();
        ArchiveReplay(store, game);
        store.CommitFrame();
        state.counters["rss_after_MB"] = ResidentMegabytes();
        state.counters["rows_in_memory"] =
            static_cast<double>(store.Rows(ReplayTable().name).size());
    }
    state.counters["rss_before_MB"] = before;
}
BENCHMARK(BM_FirstGameEndOverAnOversizedArchive)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
