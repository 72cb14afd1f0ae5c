#include "replay/replay_archive.hpp"

#include <algorithm>
#include <climits>
#include <map>
#include <set>

#include "replay/replay_text.hpp"

namespace {

constexpr size_t kTextColumn = 6;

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
    static const engine::TableDefinition table{"replays",
                                               {{"mode"},
                                                {"level"},
                                                {"ending", true},
                                                {"steps"},
                                                {"score"},
                                                {"hash", true},
                                                {"replay", true, true}}};
    return table;
}

void ArchiveReplay(engine::KeyValueStore& store, const Replay& replay) {
    store.DefineTable(ReplayTable());
    // A game of more steps than an int holds (a year of play) keeps the largest.
    const int steps = static_cast<int>(std::min<int64_t>(replay.steps, INT32_MAX));
    store.AppendRow(
        ReplayTable().name,
        {static_cast<int>(replay.mode), replay.level, std::string(EndingName(replay.ending)), steps,
         replay.score, HashText(replay.hash), ReplayToText(replay)});
    std::vector<int64_t> dropped = ReplaysPastKeeping(ReadArchive(store));
    if (dropped.size() > kMostDroppedAtOnce) dropped.resize(kMostDroppedAtOnce);
    store.RemoveRows(ReplayTable().name, dropped);
}

std::vector<ArchivedReplay> ReadArchive(engine::KeyValueStore& store) {
    store.DefineTable(ReplayTable());
    const std::vector<engine::TableRow>& rows = store.Rows(ReplayTable().name);
    const std::vector<engine::RowId>& ids = store.RowIds(ReplayTable().name);
    std::vector<ArchivedReplay> kept;
    kept.reserve(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        const engine::TableRow& row = rows[i];
        ArchivedReplay replay;
        replay.number = ids[i];
        replay.mode = static_cast<GameMode>(Whole(row[0]));
        replay.level = Whole(row[1]);
        replay.ending = Text(row[2]);
        replay.steps = Whole(row[3]);
        replay.score = Whole(row[4]);
        replay.hash = Text(row[5]);
        kept.push_back(std::move(replay));
    }
    return kept;
}

std::string ArchivedReplayText(engine::KeyValueStore& store, int64_t number) {
    store.DefineTable(ReplayTable());
    return store.RowText(ReplayTable().name, number, kTextColumn);
}

std::vector<int64_t> ReplaysPastKeeping(const std::vector<ArchivedReplay>& kept) {
    if (kept.size() <= kNewestReplaysKept) return {};
    std::set<int64_t> keep;
    std::map<GameMode, const ArchivedReplay*> best;
    std::map<int32_t, const ArchivedReplay*> firstWin;
    for (size_t i = 0; i < kept.size(); ++i) {
        const ArchivedReplay& replay = kept[i];
        if (i + kNewestReplaysKept >= kept.size()) keep.insert(replay.number);
        const ArchivedReplay*& top = best[replay.mode];
        if (top == nullptr || replay.score > top->score) top = &replay;
        if (replay.mode == GameMode::Level && replay.ending == EndingName(ReplayEnding::Won))
            firstWin.emplace(replay.level, &replay);
    }
    for (const auto& [mode, replay] : best)
        keep.insert(replay->number);
    for (const auto& [level, replay] : firstWin)
        keep.insert(replay->number);
    std::vector<int64_t> dropped;
    for (const ArchivedReplay& replay : kept) {
        if (keep.count(replay.number) == 0) dropped.push_back(replay.number);
    }
    return dropped;
}
