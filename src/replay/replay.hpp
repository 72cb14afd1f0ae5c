#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/prefs/prefs_mirror.hpp"
#include "playfield/command.hpp"
#include "playfield/game_types.hpp"
#include "playfield/play_settings.hpp"

/// The version of the replay text form this program writes and reads.
constexpr int kReplayVersion = 1;

/// How a recorded game ended.
enum class ReplayEnding {
    Won,   ///< the level's missions were done
    Over,  ///< lost, and the game was over
    Left,  ///< restarted, left for the home screen or the next level, or the program quit
};

/// One command as it reached the game: given after `step` game steps, between two steps; or,
/// `inStep`, during step `step` itself (a control let go because a menu opened). A setting
/// changed in a paused game is one too. `check` is a short hash of the game right after the
/// command, to find where a replay stops matching.
struct ReplayCommand {
    int64_t step = 0;
    GameCommand command;
    bool inStep = false;
    uint16_t check = 0;

    bool operator==(const ReplayCommand&) const = default;
};

/// The scene timings that change play, as the game ran with them, seconds.
struct PlayTimings {
    float timeToMoveDownLow = 0.5f;
    float timeToMoveDownHigh = 0.05f;
    float timeToHorizontal = 0.12f;
    float timeToDestroyRow = 0.7f;

    bool operator==(const PlayTimings&) const = default;
};

/// A game as a function of its start and its inputs: replayed, it gives the same game.
struct Replay {
    GameMode mode = GameMode::Classic;
    int32_t level = 1;       ///< level number, from 1; the missions of every mode come from it
    uint64_t levelHash = 0;  ///< Level mode: the level's board and missions, to refuse another
    uint64_t random = 0;     ///< the piece generator's state at the start
    PlayTimings timings;
    PlaySettings player;  ///< the player's settings that change play
    // What the game carries over from earlier games of the same run.
    int32_t currentType = 0;
    float countTime = 5.0f;
    /// A resumed game: the saved game it resumed, as the store held it (key and value).
    std::vector<std::pair<std::string, engine::PrefsValue>> saved;
    std::vector<ReplayCommand> commands;
    /// False for a replay whose commands carry no checks (one from a challenge link): it is
    /// compared with its game at its end only.
    bool commandChecks = true;
    // The end.
    int64_t steps = 0;  ///< game steps played
    int32_t score = 0;
    uint64_t hash = 0;  ///< the game's state at the end
    ReplayEnding ending = ReplayEnding::Left;

    bool operator==(const Replay&) const = default;
};
