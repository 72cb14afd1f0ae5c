/*
 * Keeps finished replays as rows of one table and reads them back in row order. Cells are matched
 * by position, so the columns in ReplayTable, the values in ArchiveReplay and the indexes in
 * ReadArchive must change together. Both functions define the table before they use it.
 */
#include "replay/replay_archive.hpp"

#include <algorithm>
#include <climits>

#include "replay/replay_text.hpp"

namespace {

// A cell that holds no int reads as 0 instead of throwing, as std::get would.
int32_t Whole(const engine::PrefsValue& value) {
    const auto* number = std::get_if<int>(&value);
    return number != nullptr ? *number : 0;
}

std::string Text(const engine::PrefsValue& value) {
    const auto* text = std::get_if<std::string>(&value);
    return text != nullptr ? *text : std::string();
}

}  // namespace

const engine::TableDefinition& ReplayTable() {
    // The columns marked true are those filled with strings.
    static const engine::TableDefinition table{"replays",
                                               {{"mode"},
                                                {"level"},
                                                {"ending", true},
                                                {"steps"},
                                                {"score"},
                                                {"hash", true},
                                                {"replay", true}}};
    return table;
}

void ArchiveReplay(engine::KeyValueStore& store, const Replay& replay) {
    store.DefineTable(ReplayTable());
    // A game of more steps than an int holds (a year of play) keeps the largest.
    const int steps = static_cast<int>(std::min<int64_t>(replay.steps, INT32_MAX));
    // The hash has 64 bits, more than an int cell holds, so it is stored as text.
    store.AppendRow(
        ReplayTable().name,
        {static_cast<int>(replay.mode), replay.level, std::string(EndingName(replay.ending)), steps,
         replay.score, HashText(replay.hash), ReplayToText(replay)});
}

std::vector<ArchivedReplay> ReadArchive(engine::KeyValueStore& store) {
    store.DefineTable(ReplayTable());
    std::vector<ArchivedReplay> kept;
    for (const engine::TableRow& row : store.Rows(ReplayTable().name)) {
        ArchivedReplay replay;
        // The number is the row's position, not a stored value: with two replays already in
        // `kept`, the next is 3.
        replay.number = static_cast<int64_t>(kept.size()) + 1;
        replay.mode = static_cast<GameMode>(Whole(row[0]));
        replay.level = Whole(row[1]);
        replay.ending = Text(row[2]);
        replay.steps = Whole(row[3]);
        replay.score = Whole(row[4]);
        replay.hash = Text(row[5]);
        replay.text = Text(row[6]);
        kept.push_back(std::move(replay));
    }
    return kept;
}
