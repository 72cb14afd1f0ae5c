#pragma once
#include <string>
#include <string_view>

#include "replay/replay.hpp"

/// The replay as its text form (the README describes it): a version line, the start, one
/// line per command, the end.
std::string ReplayToText(const Replay& replay);

struct ReplayParse {
    Replay replay;
    std::string error;  ///< names the line and what is wrong; empty when the text was read
};

/// Reads the text form. Another version of the form, or a malformed line, is an error.
ReplayParse ParseReplay(std::string_view text);

/// A command in the text form: "left", "turn", "setting hold falling", ...
std::string CommandName(const GameCommand& command);
/// The name of a mode in the text form: "Level", "HardMode" or "Classic".
const char* ModeName(GameMode mode);
/// The name of an ending in the text form: "won", "over" or "left".
const char* EndingName(ReplayEnding ending);
/// A hash as the text form writes it: 16 hex digits.
std::string HashText(uint64_t hash);
