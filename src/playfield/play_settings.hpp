#pragma once
#include <cstdint>

/// What the hold control sets aside: the next piece (the game's own rule) or the falling
/// piece, as in other games.
enum class HoldRule : int32_t { NextPiece = 0, FallingPiece = 1 };

/// The player's settings that change play, in one plain value: a replay stores it beside its
/// commands and restores it before playing them again. Defaults are the game's own rules.
struct PlaySettings {
    /// Seconds from a sideways press to its first repeat, and between the later repeats;
    /// 0 stands for the game's own period, `timeToHorizontal`.
    float repeatDelay = 0.0f;
    float repeatPeriod = 0.0f;
    HoldRule hold = HoldRule::NextPiece;
    bool resumeCountdown = false;  ///< count 3, 2, 1 after a pause before play goes on

    bool operator==(const PlaySettings&) const = default;
};
