// The computer player: how many rows it clears per Classic game over 20 seeded games (the
// goal is 200 or more on average), and how long one decision takes, on boards of its own play.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "app/bot_games.hpp"
#include "bot/placement_search.hpp"

namespace {

constexpr int kGames = 20;
// A game the bot does not lose ends here: 700 pieces of four boxes fill 254 rows at most.
constexpr int64_t kMaxPieces = 700;

Options DataOptions() {
    Options options;
    options.settingsFile = std::string(BOXFALL_SOURCE_DIR) + "/data/settings.json";
    options.levelsDir = std::string(BOXFALL_SOURCE_DIR) + "/data/levels";
    return options;
}

void ClassicGames(benchmark::State& state) {
    const Options options = DataOptions();
    for (auto _ : state) {
        int64_t rows = 0;
        int64_t fewest = kMaxPieces;
        int lost = 0;
        for (int seed = 1; seed <= kGames; ++seed) {
            const BotGameResult game =
                PlayBotGame(options, GameMode::Classic, 1, static_cast<uint64_t>(seed), kMaxPieces);
            if (!game.error.empty()) state.SkipWithError(game.error.c_str());
            rows += game.rows;
            fewest = std::min<int64_t>(fewest, game.rows);
            lost += game.lost ? 1 : 0;
        }
        state.counters["rows_per_game"] = static_cast<double>(rows) / kGames;
        state.counters["fewest_rows"] = static_cast<double>(fewest);
        state.counters["games_lost"] = lost;
    }
}
BENCHMARK(ClassicGames)->Iterations(1)->Unit(benchmark::kSecond);

// The situations of a game the bot plays on the move rules alone, one per piece.
std::vector<bot::Situation> PlayedSituations(bool hardMode, int pieces) {
    std::mt19937 random(5);
    const int shapes = hardMode ? kPieceTypeCount : 7;
    auto draw = [&] { return static_cast<PieceType>(static_cast<int>(random() % shapes)); };
    std::vector<bot::Situation> seen;
    bot::Situation s;
    s.hardMode = hardMode;
    s.next = draw();
    s.held = draw();
    for (int i = 0; i < pieces; ++i) {
        s.piece = rules::SpawnedPiece(s.next);
        s.next = draw();
        seen.push_back(s);
        const bot::Choice choice = bot::Choose(s, bot::Weights{});
        if (choice.hold) std::swap(s.next, s.held);
        if (rules::Lock(s.board, choice.placement.landing.Cells(), BoxColor::Blue1).lost)
            s.board = {};
    }
    return seen;
}

void Decision(benchmark::State& state) {
    const std::vector<bot::Situation> situations = PlayedSituations(state.range(0) != 0, 300);
    size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(bot::Choose(situations[next], bot::Weights{}));
        next = (next + 1) % situations.size();
    }
    state.SetLabel(state.range(0) != 0 ? "HardMode shapes" : "Classic shapes");
}
BENCHMARK(Decision)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
