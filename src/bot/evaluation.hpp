#pragma once
#include <cstdint>

#include "bot/missions.hpp"
#include "playfield/move_rules.hpp"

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
    // Levels that ask for several rows cleared at once.
    double readyRows = 3.0;    ///< per row waiting, full but for one shared well
    double wrongClear = -8.0;  ///< per row cleared in a clear of another size
};

/// The bot's judgement of boards and locks in one game: its weights and what the game asks.
class Evaluator {
public:
    /// `missionType`: mission 1's kind in Level mode.
    Evaluator(const Weights& weights, bool level, MissonType missionType);

    /// The board's own worth after a lock: holes, height, bumpiness, wells, danger, and the
    /// rows set up for a multiple clear when the level asks for one.
    double BoardScore(const rules::Grid& board) const;
    /// What a lock gained: its rows and, in Level mode, the missions it counted down. `before`
    /// and `after` are the counters around the lock.
    double LockScore(const rules::LockResult& result, const MissionCounters& before,
                     const MissionCounters& after) const;
    bool Level() const { return level_; }

private:
    int ReadyRows(const rules::Grid& board) const;

    Weights w_;
    bool level_;
    int multiple_ = 0;  ///< rows a clear must take at once to count; 0 when any count
};

}  // namespace bot
