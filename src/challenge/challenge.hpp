#pragma once
#include <cstdint>
#include <optional>

#include "replay/replay.hpp"
#include "store/level_info.hpp"

namespace challenge {

/// A level to play from a given start of the piece generator, as a link carries it: the board
/// and missions, the seed, what the computer player needed to win it (its proof), and the
/// game of whoever sent it, to watch.
struct Challenge {
    LevelInfo level;
    /// A seed (Random::Seed), or, when `seedIsState`, the generator's state itself (a shared
    /// result starts where its game's generator stood).
    uint64_t seed = 0;
    bool seedIsState = false;
    int32_t computerPieces = 0;  ///< pieces the computer player won it in; 0 unproven
    std::optional<Replay> replay;
};

/// The piece generator's state the challenge's game starts from.
uint64_t StartState(const Challenge& challenge);

}  // namespace challenge
