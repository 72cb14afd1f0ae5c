#pragma once
#include <cstdint>

/// What happened in a game, as posted on the event bus.
enum class EventID : int32_t {
    None = 0,
    Win = 1,
    Lost = 2,
    Pause = 3,
    Continue = 4,
    ReturnHome = 5,
    Restart = 6,
    NextLevel = 7,
    GameOver = 8,
    Revival = 9,
};
