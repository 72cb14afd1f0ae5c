#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "replay/replay.hpp"

namespace challenge {

/// A replay's commands as a link carries them: each command's step after the one before, its
/// kind and, for a setting, its value, through an adaptive range coder whose models learn what
/// tends to follow what (a tap's release its press, a short wait a move). A command's check is
/// left out: a replay from a link is compared at its end only.
std::vector<uint8_t> PackCommands(const std::vector<ReplayCommand>& commands);

/// Reads `count` commands; an error text when the bytes are not such a stream (a command no
/// game records, a step past the longest replay, bytes missing), else empty.
std::string UnpackCommands(const std::vector<uint8_t>& bytes, uint64_t count,
                           std::vector<ReplayCommand>& out);

}  // namespace challenge
