#pragma once
#include <cstdint>

#include "playfield/game_types.hpp"
#include "playfield/move_rules.hpp"
#include "store/level_info.hpp"

namespace bot {

/// The two mission counters as the in-game display shows them, counted down by a lock the
/// way the game counts them: only events of mission 1's kind count, and mission 2 takes them
/// once mission 1 is done.
struct MissionCounters {
    MissonType type = MissonType::None;  ///< mission 1's kind, which alone counts
    int32_t first = 0;
    int32_t second = 0;

    bool Won() const { return first == 0 && second == 0; }
    /// Counts one lock step that cleared `result` and locked a piece.
    void Count(const rules::LockResult& result);
    /// How much of the missions is left, in comparable units (rows, boxes, clears, 100 points).
    double Remaining() const;
};

/// The rows a multiple-clear mission asks for at once (2 to 4), or 0 for another kind.
int RowsAtOnce(MissonType type);

}  // namespace bot
