#pragma once
#include <cstdint>

#include "scene/game_scene.hpp"
#include "store/level_info.hpp"

namespace challenge {

/// A proof's piece limit unless one is asked for: the level check's.
constexpr int64_t kProofPieces = 300;

/// What the computer player did on a level from a given start.
struct Proof {
    bool won = false;
    int32_t pieces = 0;  ///< pieces locked when it won (or when it stopped)
    int64_t steps = 0;
};

/// The computer player plays `level` from the piece generator's state `start` in a scene of
/// its own (the timings of `base`, a store in memory, no saves touched), until it wins, loses
/// or has locked `maxPieces` pieces. A level is proven when it won.
Proof ProveLevel(const GameSceneConfig& base, const LevelInfo& level, uint64_t start,
                 int64_t maxPieces = kProofPieces);

}  // namespace challenge
