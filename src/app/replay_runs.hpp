#pragma once
#include <ostream>
#include <string>

#include "app/game_app.hpp"
#include "app/options.hpp"
#include "replay/replay_player.hpp"
#include "replay/replay_text.hpp"

/// Reads a replay file; the error names the file and the line.
ReplayParse ReadReplayFile(const std::string& path);

/// A scene built to play `replay` (its store holds what the replay starts from) with the
/// replay begun in it; `error` says why it cannot be played.
struct ReplayApp {
    GameApp app;
    ReplayPlayer* player = nullptr;
    std::string error;
};
ReplayApp BeginReplay(const Options& options, const Replay& replay, bool headless);

/// Plays a begun replay to its verdict without a window.
ReplayVerdict PlayToVerdict(ReplayApp& replay);

/// `--headless --replay FILE`: exits 0 when the game reaches the recorded end, 1 naming the
/// step of the first difference, 2 for a file that is not a readable replay.
int RunReplayHeadless(const Options& options, std::ostream& out, std::ostream& err);
