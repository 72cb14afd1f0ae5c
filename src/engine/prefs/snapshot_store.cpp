/*
 * Serves keys and row tables from memory and saves them as one JSON object in a slot. The
 * constructor reads the slot and Load fills the mirror; later changes set `changed`, on which
 * CommitFrame writes a full snapshot. A row table is stored as JSON text under a key of its own,
 * so rows travel with the keys, and DefineTable can parse them only after the load.
 */
#include "engine/prefs/snapshot_store.hpp"

#include <climits>
#include <cmath>
#include <nlohmann/json.hpp>
#include <utility>

namespace engine {

namespace {

using nlohmann::json;

struct OddValues {
    int count = 0;
    std::string firstKey;
};

// The limits are tested before the cast, which could not hold a larger result. Halves round away
// from zero: 2.5 gives 3, -2.5 gives -3, and 1e12 gives INT_MAX.
int Clamped(double number) {
    if (number <= static_cast<double>(INT_MIN)) return INT_MIN;
    if (number >= static_cast<double>(INT_MAX)) return INT_MAX;
    return static_cast<int>(std::lround(number));
}

// Another writer may have left a fraction, a number beyond 32 bits, null, a flag or a list:
// numbers are clamped into int range, the rest reads as missing; `exact` is false for these.
std::optional<PrefsValue> ReadValue(const json& value, bool& exact) {
    exact = true;
    if (value.is_string()) return value.get<std::string>();
    // Must come before the integer test, which is true for unsigned numbers too; a huge one read
    // as signed could turn negative. 4294967296 becomes INT_MAX and is not exact.
    if (value.is_number_unsigned()) {
        const auto number = value.get<unsigned long long>();
        exact = number <= static_cast<unsigned long long>(INT_MAX);
        return exact ? static_cast<int>(number) : INT_MAX;
    }
    if (value.is_number_integer()) {
        const auto number = value.get<long long>();
        exact = number >= INT_MIN && number <= INT_MAX;
        return exact ? static_cast<int>(number) : number < 0 ? INT_MIN : INT_MAX;
    }
    // A float is never exact, even when whole: 7.0 reads as 7 but is still counted as odd. NaN is
    // kept from Clamped because it would pass both limit tests.
    exact = false;
    if (value.is_number_float() && !std::isnan(value.get<double>()))
        return Clamped(value.get<double>());
    return std::nullopt;
}

std::string TableKey(std::string_view table) {
    return "Tables." + std::string(table);
}

// One inner array per row, in column order: the rows (3, "a") and (4, "b") become
// [[3,"a"],[4,"b"]].
json RowsJson(const std::vector<TableRow>& rows) {
    json list = json::array();
    for (const TableRow& row : rows) {
        json values = json::array();
        for (const PrefsValue& value : row) {
            if (const int* number = std::get_if<int>(&value)) {
                values.push_back(*number);
            } else {
                values.push_back(std::get<std::string>(value));
            }
        }
        list.push_back(std::move(values));
    }
    return list;
}

}  // namespace

// The slot must not be null. The sink is set before the body runs because Load may already warn.
SnapshotStore::SnapshotStore(std::unique_ptr<SnapshotSlot> storeSlot, WarningSink warnSink)
    : slot(std::move(storeSlot)), warn(warnSink ? std::move(warnSink) : WarningSink(WarnToStderr)) {
    if (const std::optional<std::string> text = slot->Read()) Load(*text);
}

int SnapshotStore::GetInt(std::string_view key) const {
    if (const auto line = mirror.TextReadAsNumber(key, slot->Name())) warn(*line);
    return mirror.GetInt(key);
}

std::string SnapshotStore::NotSavingReason() const {
    return persistent ? "" : "the saved games cannot be stored here";
}

void SnapshotStore::Load(const std::string& text) {
    // With exceptions turned off, bad text gives a discarded value, which is not an object and so
    // takes the damaged path.
    json parsed = json::parse(text, nullptr, false);
    if (!parsed.is_object()) {
        const std::string damaged = "prefs: " + slot->Name() + " is damaged (" +
                                    (parsed.is_discarded() ? "not JSON" : "not a JSON object") +
                                    ")";
        const std::string aside = slot->KeepAside(text);
        if (aside.empty()) {
            // From here on CommitFrame writes nothing, so the only copy of the damaged text is not
            // overwritten.
            persistent = false;
            warn(damaged + " and cannot be kept aside; settings stay in memory for this run");
            return;
        }
        warn(damaged + "; kept it as " + aside + " and started a fresh store");
        return;
    }
    OddValues odd;
    for (const auto& [key, value] : parsed.items()) {
        bool exact = true;
        std::optional<PrefsValue> read = ReadValue(value, exact);
        // The counter moves only for inexact values, and the key is kept only for the first of
        // them.
        if (!exact && odd.count++ == 0) odd.firstKey = key;
        // Goes straight to the mirror, not through SetInt or SetString, so loading alone does not
        // cause a commit.
        if (read) mirror.Set(key, std::move(*read));
    }
    if (odd.count > 0) {
        warn("prefs: " + slot->Name() + ": " + std::to_string(odd.count) +
             " stored value(s) are not 32-bit integers or texts (first under key \"" +
             odd.firstKey + "\"); numbers were clamped, other values read as missing");
    }
}

void SnapshotStore::SetInt(std::string_view key, int value) {
    if (mirror.Set(key, value)) changed = true;
}

void SnapshotStore::SetString(std::string_view key, std::string_view value) {
    if (mirror.Set(key, std::string(value))) changed = true;
}

void SnapshotStore::DefineTable(const TableDefinition& table) {
    if (tables_.Definition(table.name) != nullptr) return;
    std::vector<TableRow> rows;
    int unfit = 0;
    // A table never stored yields an empty text, which does not parse; the loop then sees an empty
    // array and no warning follows.
    const json stored = json::parse(mirror.GetString(TableKey(table.name)), nullptr, false);
    for (const json& entry : stored.is_array() ? stored : json::array()) {
        TableRow row;
        bool allExact = entry.is_array();
        for (const json& value : entry.is_array() ? entry : json::array()) {
            bool exact = true;
            std::optional<PrefsValue> read = ReadValue(value, exact);
            allExact = allExact && exact;
            if (read) row.push_back(std::move(*read));
        }
        // One inexact value rejects the whole row, even if it could be clamped. An entry that is
        // not an array is rejected too, rather than passing as an empty row.
        if (allExact && FitsTable(table, row)) {
            rows.push_back(std::move(row));
        } else {
            ++unfit;
        }
    }
    if (unfit > 0) {
        warn("prefs: " + slot->Name() + ": " + std::to_string(unfit) + " stored row(s) of table " +
             table.name + " do not fit its columns and are left out");
    }
    tables_.Define(table, std::move(rows));
}

bool SnapshotStore::AppendRow(std::string_view table, TableRow row) {
    if (!tables_.Append(table, std::move(row))) return false;
    // The text of the whole table is rebuilt for every added row; SetString then marks the change
    // for the next commit.
    SetString(TableKey(table), RowsJson(tables_.Rows(table)).dump());
    return true;
}

std::string SnapshotStore::Snapshot() const {
    // Starts as an object so that an empty store is written as {} and not as null, which Load
    // would treat as damaged.
    json object = json::object();
    for (const auto& [key, value] : mirror.All()) {
        if (const int* number = std::get_if<int>(&value)) {
            object[key] = *number;
        } else {
            object[key] = std::get<std::string>(value);
        }
    }
    // Texts the game stores are its own; a byte that is not UTF-8 is replaced, never thrown.
    return object.dump(-1, ' ', false, json::error_handler_t::replace);
}

void SnapshotStore::CommitFrame() {
    if (!changed) return;
    if (!persistent) {
        changed = false;
        return;
    }
    if (!slot->Write(Snapshot())) {
        // `changed` stays set after a failure, so the next frame tries again with the values it
        // then has. Only the first failure warns: three in a row give one warning, then "again
        // after 3" on success.
        if (failedCommits++ == 0) {
            warn("prefs: cannot save to " + slot->Name() +
                 "; keeping the writes and retrying every frame");
        }
        return;
    }
    changed = false;
    if (failedCommits > 0) {
        warn("prefs: saved to " + slot->Name() + " again after " + std::to_string(failedCommits) +
             " failed attempt(s)");
        failedCommits = 0;
    }
}

}  // namespace engine
