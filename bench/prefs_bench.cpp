// One frame of saving a running game: ten keys set (nine integers and the 605-character board
// text), then the frame's commit. Values change every frame, as they do while a game runs.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>
#include <system_error>

#include "engine/prefs/memory_store.hpp"
#include "engine/prefs/sqlite_store.hpp"

namespace {

namespace fs = std::filesystem;

constexpr const char* kIntKeys[] = {"Score",     "RotatePivotX", "RotatePivotY",
                                    "HoldPiece", "HoldColor",    "NextPiece",
                                    "NextColor", "countLine",    "TestHardMode222222Score"};

// All nine integers take the frame number, so each differs from the value of the frame before.
void SaveFrame(engine::KeyValueStore& store, std::string& board, int frame) {
    for (const char* key : kIntKeys)
        store.SetInt(key, frame);
    // One character flips per frame, and the position walks along the text: frame 1 changes index
    // 1, frame 605 wraps to index 0. XOR with 1 turns '0' into '1' and back, so the text keeps its
    // length and stays made of digits.
    board[static_cast<std::size_t>(frame) % board.size()] ^= 1;
    store.SetString("Matrix", board);
    store.CommitFrame();
}

void RunFrames(benchmark::State& state, engine::KeyValueStore& store) {
    std::string board(605, '0');
    int frame = 0;
    for (auto _ : state)
        SaveFrame(store, board, ++frame);
    // Ten items per frame, one for each key set, so the reported rate is keys per second rather
    // than commits.
    state.SetItemsProcessed(state.iterations() * 10);
}

void BM_SqliteFrameCommit(benchmark::State& state) {
    const fs::path dir = fs::temp_directory_path() /
                         ("boxfall-prefs-bench-" + std::to_string(std::random_device{}()));
    {
        // The inner block destroys the store before its directory is removed below.
        engine::SqliteStore store((dir / "prefs.sqlite3").string());
        if (!store.IsPersistent()) state.SkipWithError("no store file");
        RunFrames(state, store);
    }
    // With an error code, remove_all reports a failed cleanup here instead of throwing.
    std::error_code ignored;
    fs::remove_all(dir, ignored);
}
BENCHMARK(BM_SqliteFrameCommit)->Unit(benchmark::kMicrosecond);

void BM_MemoryFrameCommit(benchmark::State& state) {
    engine::MemoryStore store;
    RunFrames(state, store);
}
BENCHMARK(BM_MemoryFrameCommit)->Unit(benchmark::kMicrosecond);

}  // namespace
