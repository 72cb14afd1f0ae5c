#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/prefs/key_value_store.hpp"
#include "replay/replay.hpp"

/// The table of finished games beside the saved games in the store's file: one row per game,
/// with its mode, level, ending, steps, final score and final state hash, and the whole
/// replay in its text form.
const engine::TableDefinition& ReplayTable();

/// Keeps a finished game's replay; it reaches the file with the frame's commit. The table is
/// defined on first use (which reads the replays kept before).
void ArchiveReplay(engine::KeyValueStore& store, const Replay& replay);

/// A kept replay as the table holds it.
struct ArchivedReplay {
    int64_t number = 0;  ///< from 1, in the order the games finished
    GameMode mode = GameMode::Classic;
    int32_t level = 0;
    std::string ending;
    int64_t steps = 0;
    int32_t score = 0;
    std::string hash;
    std::string text;  ///< the replay's text form
};

/// Every kept replay, oldest first.
std::vector<ArchivedReplay> ReadArchive(engine::KeyValueStore& store);
