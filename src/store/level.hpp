#pragma once
#include <cstdint>

/// One entry of the level progress: level number id + 1 may be played.
struct Level {
    enum class State : int32_t { Lock = 0, UnLock = 1 };

    int32_t id = 0;
    State state = State::Lock;

    bool operator==(const Level&) const = default;
};
