#pragma once
#include <cstdint>
#include <ostream>
#include <string>

#include "app/options.hpp"
#include "playfield/game_types.hpp"

/// How one bot game went.
struct BotGameResult {
    uint64_t seed = 0;
    GameMode mode = GameMode::Classic;
    int32_t level = 1;
    int32_t rows = 0;
    int32_t score = 0;
    int32_t pieces = 0;
    int64_t steps = 0;  ///< game steps played
    bool won = false;
    bool lost = false;
    std::string replay;     ///< the game's replay in its text form
    std::string error;      ///< why the game could not be played; empty when it was
    bool badUsage = false;  ///< the error is one of the command line (exit 2)
};

/// Plays one game of the bot, apart from the player's saves, until it is won, lost, or
/// `maxPieces` pieces have locked (0: no limit).
BotGameResult PlayBotGame(const Options& options, GameMode mode, int32_t level, uint64_t seed,
                          int64_t maxPieces);

/// The game as one line of JSON: rows, score, pieces, steps, won.
std::string BotGameJson(int game, const BotGameResult& result);

/// `--headless --bot`: the games of the options, one JSON line each to `out`.
int RunBotGames(const Options& options, std::ostream& out, std::ostream& err);
