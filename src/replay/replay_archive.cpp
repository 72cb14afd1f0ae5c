#include "replay/replay_archive.hpp"

#include "replay/replay_text.hpp"

namespace {

int64_t Whole(const engine::RecordValue& value) {
    const auto* number = std::get_if<int64_t>(&value);
    return number != nullptr ? *number : 0;
}

std::string Text(const engine::RecordValue& value) {
    const auto* text = std::get_if<std::string>(&value);
    return text != nullptr ? *text : std::string();
}

}  // namespace

const engine::RecordTable& ReplayTable() {
    static const engine::RecordTable table{"replays",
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
    store.AppendRecord(
        ReplayTable(),
        {static_cast<int64_t>(replay.mode), static_cast<int64_t>(replay.level),
         std::string(EndingName(replay.ending)), replay.steps, static_cast<int64_t>(replay.score),
         HashText(replay.hash), ReplayToText(replay)});
}

std::vector<ArchivedReplay> ReadArchive(const engine::KeyValueStore& store) {
    std::vector<ArchivedReplay> kept;
    for (const engine::Record& row : store.ReadRecords(ReplayTable())) {
        ArchivedReplay replay;
        replay.number = static_cast<int64_t>(kept.size()) + 1;
        replay.mode = static_cast<GameMode>(Whole(row[0]));
        replay.level = static_cast<int32_t>(Whole(row[1]));
        replay.ending = Text(row[2]);
        replay.steps = Whole(row[3]);
        replay.score = static_cast<int32_t>(Whole(row[4]));
        replay.hash = Text(row[5]);
        replay.text = Text(row[6]);
        kept.push_back(std::move(replay));
    }
    return kept;
}
