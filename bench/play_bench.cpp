// The cost of play on the headless backend: one fall step that moves the piece, one lock step
// that clears four rows, and whole Classic games played to a loss by a simple bot, saving to
// the in-memory store and to an SQLite file.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "engine/audio/sound_mixer.hpp"
#include "engine/backend/headless/headless_runner.hpp"
#include "engine/prefs/memory_store.hpp"
#include "engine/prefs/sqlite_store.hpp"
#include "engine/scene/scene.hpp"
#include "flow/event_dispatcher.hpp"
#include "playfield/control_game.hpp"
#include "scene/game_scene.hpp"
#include "screens/pool_holders.hpp"

namespace {

namespace fs = std::filesystem;

constexpr float kOneFrame = 1.0f / 60.0f;  // a fall period of one headless frame

LevelInfo EmptyLevel() {
    LevelInfo level;
    level.levelName = "bench";
    level.rows.assign(kBoardHeight, Row{std::vector<BoxColor>(kBoardWidth, BoxColor::Space)});
    level.misson1 = {MissonType::Line, 10};
    return level;
}

/// The real scene on the headless backend, past its first frame.
struct BenchGame {
    explicit BenchGame(std::unique_ptr<engine::KeyValueStore> store, uint64_t seed = 11)
        : scene(Services(std::move(store), seed)), runner(scene) {
        GameSceneConfig config;
        config.levels = {EmptyLevel()};
        BuildGameScene(scene, config);
        runner.Frames(1);
    }
    engine::Services Services(std::unique_ptr<engine::KeyValueStore> store, uint64_t seed) {
        engine::Services services;
        services.store = std::move(store);
        services.random.Seed(seed);
        services.log.SetSink(engine::Log::Collect(logLines));
        return services;
    }
    ControlGame& Game() { return scene.Get<ControlGame>(); }

    void ClearBoard() {
        ControlGame& game = Game();
        PoolOf<BoxPool>(scene)->DespawnAll();
        for (auto& column : game.Matrix)
            column.fill({});
        game.currentBox.clear();
    }

    std::vector<std::string> logLines;
    engine::Scene scene;
    engine::HeadlessRunner runner;
};

void BM_IdleGameFrame(benchmark::State& state) {
    BenchGame g(std::make_unique<engine::MemoryStore>());
    for (auto _ : state)
        g.runner.Frames(1);
}
BENCHMARK(BM_IdleGameFrame)->Unit(benchmark::kMicrosecond);

// What the sound costs a window or a page: mixing 40 ms of the home screen's music.
void BM_MixFortyMillisecondsOfMusic(benchmark::State& state) {
    BenchGame g(std::make_unique<engine::MemoryStore>());
    std::vector<float> out(1764);
    bool mixed = false;
    for (auto _ : state) {
        mixed = engine::MixSoundPlayers(g.scene, 44100, out);
        benchmark::DoNotOptimize(out.data());
    }
    if (!mixed) state.SkipWithError("no music plays on the home screen");
}
BENCHMARK(BM_MixFortyMillisecondsOfMusic)->Unit(benchmark::kMicrosecond);

// A Nail falling through an empty Classic board, one row per frame; each frame is one step,
// with the pivot and the end-of-step saves.
void BM_FallStepMovesThePiece(benchmark::State& state) {
    BenchGame g(std::make_unique<engine::MemoryStore>());
    ControlGame& game = g.Game();
    game.gameMode = GameMode::Classic;
    game.nextColor = static_cast<int32_t>(BoxColor::Green);
    game.SpawnPiece(PieceType::Nail, {4, 17});
    game.StartRoutine(game.MoveDown(kOneFrame));
    int64_t moves = 0;
    for (auto _ : state) {
        if (game.rotatePivot.y < 1) {
            state.PauseTiming();
            g.ClearBoard();
            game.SpawnPiece(PieceType::Nail, {4, 17});
            state.ResumeTiming();
        }
        const int32_t before = game.rotatePivot.y;
        g.runner.Frames(1);
        moves += before - game.rotatePivot.y;
    }
    if (moves != state.iterations()) state.SkipWithError("a frame did not move the piece");
}
BENCHMARK(BM_FallStepMovesThePiece)->Unit(benchmark::kMicrosecond);

// A vertical I completing rows 0 to 3 at once, without the flash pause: the step's frame
// (first pass, four sounds and flashes) and the next (second pass, spawn, saves).
void BM_LockStepClearsFourRows(benchmark::State& state) {
    BenchGame g(std::make_unique<engine::MemoryStore>());
    ControlGame& game = g.Game();
    game.gameMode = GameMode::Classic;
    game.timeToDestroyRow = 0.0f;
    game.mission1Value = 1;  // no Win, which would freeze the game
    game.nextType = PieceType::L;
    game.nextColor = static_cast<int32_t>(BoxColor::Red);
    int64_t cleared = 0;
    for (auto _ : state) {
        state.PauseTiming();
        g.ClearBoard();
        for (int y = 0; y < 4; ++y) {
            for (int x = 1; x < kBoardWidth; ++x)
                game.SpawnBox({x, y}, BoxColor::Grey);
        }
        game.currentColor = static_cast<int32_t>(BoxColor::Blue1);
        for (int y = 3; y >= 0; --y)
            game.SpawnNewBox({0, y});
        g.runner.Frames(12);  // the last iteration's flashes end
        const int32_t before = game.CountLine();
        const engine::RoutineHandle fall = game.StartRoutine(game.MoveDown(kOneFrame));
        state.ResumeTiming();
        g.runner.Frames(2);
        state.PauseTiming();
        game.StopRoutine(fall);
        cleared += game.CountLine() - before;
        state.ResumeTiming();
    }
    if (cleared != 4 * state.iterations()) state.SkipWithError("a step did not clear 4 rows");
}
BENCHMARK(BM_LockStepClearsFourRows)->Unit(benchmark::kMicrosecond);

/// Places each new piece where it lands lowest, without turning it: it leaves holes, so every
/// game ends in a loss.
class LowestLandingBot {
public:
    explicit LowestLandingBot(ControlGame& game) : game_(game) {}

    /// Called between frames, as the player's input is.
    void Act() {
        if (game_.score != lastScore_) {  // a lock scored: the next piece has entered
            lastScore_ = game_.score;
            acted_ = false;
        }
        if (acted_ || game_.currentBox.empty()) return;
        acted_ = true;
        ++pieces_;
        const int shift = BestShift();
        for (int i = 0; i < std::abs(shift); ++i) {
            game_.MoveHorizontal(shift < 0);
            game_.StopHorizontal();
        }
    }
    int Pieces() const { return pieces_; }

private:
    bool Settled(int x, int y) const {
        const BoxRef& cell = game_.Matrix[static_cast<size_t>(x)][static_cast<size_t>(y)];
        return cell && std::find(game_.currentBox.begin(), game_.currentBox.end(), cell) ==
                           game_.currentBox.end();
    }
    bool Fits(const std::vector<Location>& cells, int dx, int dy) const {
        return std::all_of(cells.begin(), cells.end(), [&](const Location& at) {
            const Location moved{at.x + dx, at.y + dy};
            return OnBoard(moved) && !Settled(moved.x, moved.y);
        });
    }
    int BestShift() const {
        std::vector<Location> cells;
        for (const BoxRef& box : game_.currentBox)
            cells.push_back(box->location);
        int best = 0;
        int bestHeight = std::numeric_limits<int>::max();
        for (int dx = -kBoardWidth; dx <= kBoardWidth; ++dx) {
            if (!Fits(cells, dx, 0)) continue;
            int dy = 0;
            while (Fits(cells, dx, dy - 1))
                --dy;
            int height = 0;
            for (const Location& at : cells)
                height = std::max(height, at.y + dy);
            if (height < bestHeight || (height == bestHeight && std::abs(dx) < std::abs(best))) {
                bestHeight = height;
                best = dx;
            }
        }
        return best;
    }

    ControlGame& game_;
    int32_t lastScore_ = 0;
    bool acted_ = false;
    int pieces_ = 0;
};

// One fresh Classic game from the game start to the Lost event, the bot holding the fast fall.
void PlayToLoss(benchmark::State& state,
                const std::function<std::unique_ptr<engine::KeyValueStore>()>& makeStore) {
    constexpr int kFrameCap = 200000;
    int64_t pieces = 0, rows = 0, frames = 0, lossless = 0;
    uint64_t seed = 1;
    for (auto _ : state) {
        state.PauseTiming();
        auto g = std::make_unique<BenchGame>(makeStore(), seed++);
        ControlGame& game = g->Game();
        bool lost = false;
        Observer::RegisterListener(game, EventID::Lost,
                                   Observer::MakeCallback(lost, "bench", [&lost] { lost = true; }));
        LowestLandingBot bot(game);
        game.gameMode = GameMode::Classic;
        state.ResumeTiming();
        game.StartGame();
        game.IncreaseSpeed();
        int frame = 0;
        for (; frame < kFrameCap && !lost; ++frame) {
            bot.Act();
            g->runner.Frames(1);
        }
        state.PauseTiming();
        pieces += bot.Pieces();
        rows += game.CountLine();
        frames += frame;
        if (!lost) ++lossless;
        g.reset();
        state.ResumeTiming();
    }
    if (lossless > 0) state.SkipWithError("a game did not end in a loss");
    const auto games = static_cast<double>(state.iterations());
    state.counters["pieces"] = static_cast<double>(pieces) / games;
    state.counters["rows"] = static_cast<double>(rows) / games;
    state.counters["frames"] = static_cast<double>(frames) / games;
}

void BM_BotGameToLossMemoryStore(benchmark::State& state) {
    PlayToLoss(state, [] { return std::make_unique<engine::MemoryStore>(); });
}
BENCHMARK(BM_BotGameToLossMemoryStore)->Unit(benchmark::kMillisecond);

void BM_BotGameToLossSqliteStore(benchmark::State& state) {
    const fs::path dir = fs::temp_directory_path() /
                         ("boxfall-play-bench-" + std::to_string(std::random_device{}()));
    int game = 0;
    PlayToLoss(state, [&] {
        // A fresh file for every game, as on a first run.
        const fs::path file = dir / ("prefs-" + std::to_string(game++) + ".sqlite3");
        return std::make_unique<engine::SqliteStore>(file.string());
    });
    std::error_code ignored;
    fs::remove_all(dir, ignored);
}
BENCHMARK(BM_BotGameToLossSqliteStore)->Unit(benchmark::kMillisecond);

}  // namespace
