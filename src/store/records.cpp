#include "store/records.hpp"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/single_instance.hpp"

namespace {

constexpr const char* kTable = "records";

engine::TableDefinition RecordsTable() {
    // Add writes and All reads these columns by position, so a change of order or type must be
    // made in all three places.
    return {kTable, {{"mode"}, {"score"}, {"rows"}, {"pieces"}, {"seconds"}, {"date", true}}};
}

bool IsEndless(GameMode mode) {
    return mode == GameMode::HardMode || mode == GameMode::Classic;
}

std::string TallyKey(GameMode mode, const char* name) {
    // Every mode other than HardMode maps to the Classic keys, so writers must filter modes first.
    return std::string("Tally.") + (mode == GameMode::HardMode ? "HardMode." : "Classic.") + name;
}

// A count or score of a stored row, held to its range before any sum is taken: another program
// or an edit may have left a negative one.
int32_t StoredCount(const engine::PrefsValue& value) {
    return std::max(0, std::get<int>(value));
}

int32_t Milliseconds(double seconds) {
    // 12.3456 seconds becomes 12346. Clamping happens in 64 bits before the cast, so time beyond
    // about 24 days stays at the largest int32_t instead of wrapping.
    return static_cast<int32_t>(
        std::clamp(std::llround(seconds * 1000.0), 0LL, static_cast<long long>(INT32_MAX)));
}

}  // namespace

void GameTally::AddRow() {
    rows = SaturatingAdd(rows, 1);
}

void GameTally::AddPiece() {
    pieces = SaturatingAdd(pieces, 1);
}

void RecordsManager::OnCreate() {
    if (engine::ClaimInstance(*this)) Object().MarkSurviveSceneChange();
    GetScene().Store().DefineTable(RecordsTable());
}

void RecordsManager::Add(const GameRecord& record) {
    GetScene().Store().AppendRow(kTable, {static_cast<int>(record.mode), record.score, record.rows,
                                          record.pieces, record.seconds, record.date});
}

std::vector<GameRecord> RecordsManager::All() const {
    std::vector<GameRecord> records;
    for (const engine::TableRow& row : GetScene().Store().Rows(kTable)) {
        const int mode = std::get<int>(row[0]);
        if (!IsEndless(static_cast<GameMode>(mode))) continue;
        records.push_back({static_cast<GameMode>(mode), StoredCount(row[1]), StoredCount(row[2]),
                           StoredCount(row[3]), StoredCount(row[4]),
                           std::get<std::string>(row[5])});
    }
    return records;
}

std::vector<GameRecord> RecordsManager::Top(GameMode mode, size_t count) const {
    std::vector<GameRecord> records = All();
    std::erase_if(records, [mode](const GameRecord& r) { return r.mode != mode; });
    // All gives the oldest first and a stable sort keeps that order among equals: scores 300, 500,
    // 300 with a count of 2 give 500 and the earlier 300.
    std::stable_sort(records.begin(), records.end(),
                     [](const GameRecord& a, const GameRecord& b) { return a.score > b.score; });
    if (records.size() > count) records.resize(count);
    return records;
}

ModeTotals RecordsManager::Totals(GameMode mode) const {
    ModeTotals totals;
    for (const GameRecord& record : All()) {
        if (record.mode != mode) continue;
        // Sums stop at the type's limit rather than overflow. With no games, every total, best
        // included, stays 0.
        totals.games = SaturatingAdd(totals.games, 1);
        totals.rows = SaturatingAdd(totals.rows, record.rows);
        totals.pieces = SaturatingAdd(totals.pieces, record.pieces);
        totals.seconds = SaturatingAdd(totals.seconds, record.seconds);
        totals.best = std::max(totals.best, record.score);
    }
    return totals;
}

GameTally RecordsManager::Running(GameMode mode) const {
    const engine::KeyValueStore& store = GetScene().Store();
    GameTally tally;
    // Missing or negative stored numbers count as 0.
    tally.rows = std::max(0, store.GetInt(TallyKey(mode, "Rows")));
    tally.pieces = std::max(0, store.GetInt(TallyKey(mode, "Pieces")));
    tally.seconds = std::max(0, store.GetInt(TallyKey(mode, "Milliseconds"))) / 1000.0;
    return tally;
}

void RecordsManager::SaveRunning(GameMode mode, const GameTally& tally) {
    // Without this, a Level game would overwrite Classic's tally.
    if (!IsEndless(mode)) return;
    engine::KeyValueStore& store = GetScene().Store();
    store.SetInt(TallyKey(mode, "Rows"), tally.rows);
    store.SetInt(TallyKey(mode, "Pieces"), tally.pieces);
    store.SetInt(TallyKey(mode, "Milliseconds"), Milliseconds(tally.seconds));
}

std::string PlayTimeText(int32_t seconds) {
    auto two = [](int32_t value) { return (value < 10 ? "0" : "") + std::to_string(value); };
    seconds = std::max(seconds, 0);
    if (seconds < 60) return std::to_string(seconds) + "s";
    if (seconds < 3600) return std::to_string(seconds / 60) + "m " + two(seconds % 60) + "s";
    // Leftover seconds are dropped, not rounded: 7659 gives "2h 07m", though 39 seconds remain.
    return std::to_string(seconds / 3600) + "h " + two(seconds % 3600 / 60) + "m";
}
