#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/prefs/key_value_store.hpp"
#include "replay/replay.hpp"

/// The table of finished games beside the saved games in the store's file: one row per game,
/// with its mode, level, ending, steps, final score and final state hash, and the whole
/// replay in its text form, which the file keeps and the store reads only when asked.
const engine::TableDefinition& ReplayTable();

/// The newest finished games the archive always keeps; beyond them it keeps only the best game
/// of each mode and the first win of each level.
constexpr size_t kNewestReplaysKept = 100;

/// Dropped at most at one game's end: an archive kept before it had a bound shrinks a few
/// replays a game, and no game end pays for all of them at once.
constexpr size_t kMostDroppedAtOnce = 4;

/// Keeps a finished game's replay and drops the oldest replays the archive no longer keeps;
/// both reach the file with the frame's commit. The table is defined on first use.
void ArchiveReplay(engine::KeyValueStore& store, const Replay& replay);

/// A kept replay as the table's row holds it, without its text.
struct ArchivedReplay {
    int64_t number = 0;  ///< from 1, in the order the games finished; dropping others keeps it
    GameMode mode = GameMode::Classic;
    int32_t level = 0;
    std::string ending;
    int64_t steps = 0;
    int32_t score = 0;
    std::string hash;
};

/// Every kept replay, oldest first, read without its text.
std::vector<ArchivedReplay> ReadArchive(engine::KeyValueStore& store);
/// The text form of the kept replay `number`; "" when there is none.
std::string ArchivedReplayText(engine::KeyValueStore& store, int64_t number);

/// The numbers of the replays the archive does not keep, among `kept` (oldest first): all but
/// the newest kNewestReplaysKept, the best score of each mode (the earlier on a tie) and the
/// first win of each level.
std::vector<int64_t> ReplaysPastKeeping(const std::vector<ArchivedReplay>& kept);
