#pragma once
#include "bot/bot_rules.hpp"
#include "bot/missions.hpp"

namespace bot {

/// How much the bot cares for each feature of a board; negative is worse.
struct Weights {
    double height = -0.51;     ///< per box of summed column height
    double holes = -3.6;       ///< per empty cell under a box of its column
    double bumpiness = -0.18;  ///< per step of height between neighbouring columns
    double wells = -0.3;       ///< per cell of well depth beyond the first two
    double rows = 0.76;        ///< per row cleared
    double mission = 6.0;      ///< per unit of mission counted down
    double won = 1.0e6;        ///< for completing the missions
    double danger = -8.0;      ///< per row of stack above the safe height
    int safeHeight = 13;       ///< rows a stack may reach before it counts as danger
};

/// The board's own worth after a lock: holes, height, bumpiness, wells, danger.
double BoardScore(const Board& board, const Weights& weights);

/// What a lock gained: its rows and, in Level mode, the missions it counted down. `before` is
/// the counters before the lock, `after` after it; a level game wins when `after` is done.
double LockScore(const LockResult& result, const MissionCounters& before,
                 const MissionCounters& after, bool level, const Weights& weights);

}  // namespace bot
