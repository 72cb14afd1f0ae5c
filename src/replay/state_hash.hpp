#pragma once
#include <cstdint>

class ControlGame;
struct LevelInfo;

/// A hash of everything play depends on after `step` game steps: board, falling piece and
/// pivot, next and held pieces, score, rows, missions and the fall period. Two games with the
/// same hash at the same step continue alike under the same inputs.
uint64_t GameStateHash(const ControlGame& game, int64_t step);

/// The short form of a state hash kept with each command of a replay.
uint16_t ShortCheck(uint64_t hash);

/// A hash of a level's board and missions: a replay names the level it was recorded on.
uint64_t LevelHash(const LevelInfo& level);
