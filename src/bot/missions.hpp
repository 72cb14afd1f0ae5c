#pragma once
#include <cstdint>

#include "bot/bot_rules.hpp"
#include "playfield/game_types.hpp"

namespace bot {

/// The two mission counters as the in-game display shows them, counted down by a lock the
/// way the game counts them: only events of mission 1's kind count, and mission 2 takes them
/// once mission 1 is done.
struct MissionCounters {
    int32_t type = 0;  ///< MissonType value of mission 1; 0 when the game has none
    int32_t first = 0;
    int32_t second = 0;

    bool Won() const { return first == 0 && second == 0; }
    /// Counts one lock step that cleared `result` and locked a piece.
    void Count(const LockResult& result);
    /// How much of the missions is left, in comparable units (rows, boxes, clears, 100 points).
    double Remaining() const;
};

}  // namespace bot
