#include "engine/prefs/snapshot_store.hpp"

#include <climits>
#include <cmath>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/prefs/stored_text.hpp"

namespace engine {

namespace {

using nlohmann::json;

// A damaged text too large to keep whole is kept as this many bytes of each end.
constexpr size_t kExcerptEnds = 4096;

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

bool IsContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

}  // namespace

std::string DamagedExcerpt(const std::string& text, size_t ends) {
    if (text.size() <= 2 * ends) return text;
    size_t head = ends;
    while (head > 0 && IsContinuation(text[head]))
        --head;
    size_t tail = text.size() - ends;
    while (tail < text.size() && IsContinuation(text[tail]))
        ++tail;
    return "[a damaged store text of " + std::to_string(text.size()) +
           " bytes, kept as its first " + std::to_string(head) + " and its last " +
           std::to_string(text.size() - tail) + " bytes]\n" + text.substr(0, head) + "\n[...]\n" +
           text.substr(tail);
}

SnapshotStore::SnapshotStore(std::unique_ptr<SnapshotSlot> storeSlot, WarningSink warnSink,
                             std::string notSavingReason)
    : slot(std::move(storeSlot)),
      warn(warnSink ? std::move(warnSink) : WarningSink(WarnToStderr)),
      notSaving(std::move(notSavingReason)),
      persistent(notSaving.empty()) {
    if (std::optional<std::string> text = slot->Read()) Load(std::move(*text));
}

int SnapshotStore::GetInt(std::string_view key) const {
    if (const auto line = mirror.TextReadAsNumber(key, slot->Name())) warn(*line);
    return mirror.GetInt(key);
}

std::string SnapshotStore::NotSavingReason() const {
    if (!notSaving.empty()) return notSaving;
    if (!persistent) return "the browser cannot store the saves";
    return retry.Failures() > 0 ? lastFailure : std::string();
}

std::string SnapshotStore::KeepAside(const std::string& text) {
    if (!persistent) return {};
    const std::string name = slot->KeepAside(text);
    if (!name.empty() || text.size() <= 2 * kExcerptEnds) return name;
    // The whole text does not fit beside it (a browser's quota): its ends do.
    return slot->KeepAside(DamagedExcerpt(text, kExcerptEnds));
}

void SnapshotStore::Load(std::string text) {
    if (RepairUtf8(text)) {
        warn("prefs: " + slot->Name() + " holds text that is not UTF-8; its bad bytes were " +
             "replaced");
    }
    std::optional<std::string> problem = JsonNestingProblem(text);
    json parsed;
    if (!problem) {
        parsed = json::parse(text, nullptr, false);
        if (!parsed.is_object()) problem = parsed.is_discarded() ? "not JSON" : "not a JSON object";
    }
    if (problem) {
        const std::string damaged = "prefs: " + slot->Name() + " is damaged (" + *problem + ")";
        if (!notSaving.empty()) {
            warn(damaged + "; " + notSaving + ", so this one plays from a fresh store in memory");
            return;
        }
        const std::string aside = KeepAside(text);
        if (aside.empty()) {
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
        if (!exact && odd.count++ == 0) odd.firstKey = key;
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
    const std::string key = TableKey(table.name);
    const std::string text = mirror.GetString(key);
    if (const std::optional<std::string> problem = JsonNestingProblem(text)) {
        SetAsideTable(table, *problem);
        return;
    }
    std::vector<TableRow> rows;
    int unfit = 0;
    const json stored = json::parse(text, nullptr, false);
    // Read in place: a copy of a parsed value would walk it on the stack.
    const json::array_t none;
    const json::array_t& entries =
        stored.is_array() ? stored.get_ref<const json::array_t&>() : none;
    for (const json& entry : entries) {
        TableRow row;
        bool allExact = entry.is_array();
        if (allExact) {
            for (const json& value : entry) {
                bool exact = true;
                std::optional<PrefsValue> read = ReadValue(value, exact);
                allExact = allExact && exact;
                if (read) row.push_back(std::move(*read));
            }
        }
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

void SnapshotStore::SetAsideTable(const TableDefinition& table, const std::string& problem) {
    const std::string key = TableKey(table.name);
    const std::string damaged =
        "prefs: " + slot->Name() + ": " + key + " is damaged (" + problem + ")";
    tables_.Define(table);
    if (!persistent) {
        warn(damaged + "; the table starts empty for this run");
        return;
    }
    const std::string aside = KeepAside(mirror.GetString(key));
    if (aside.empty()) {
        persistent = false;
        warn(damaged + " and cannot be kept aside; settings stay in memory for this run");
        return;
    }
    warn(damaged + "; kept it as " + aside + " and started the table empty");
    SetString(key, "[]");
}

bool SnapshotStore::AppendRow(std::string_view table, TableRow row) {
    if (!tables_.Append(table, std::move(row))) return false;
    // The text of the whole table is rebuilt for every added row; SetString then marks the change
    // for the next commit.
    SetString(TableKey(table), RowsJson(tables_.Rows(table)).dump());
    return true;
}

void SnapshotStore::RemoveRows(std::string_view table, const std::vector<RowId>& ids) {
    if (ids.empty() || tables_.Definition(table) == nullptr) return;
    tables_.Remove(table, ids);
    SetString(TableKey(table), RowsJson(tables_.Rows(table)).dump());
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
    if (!retry.Due()) return;
    std::string failure;
    if (!slot->Write(Snapshot(), failure)) {
        lastFailure = failure.empty() ? "the browser refuses to store them" : failure;
        if (retry.Failures() == 0) {
            warn("prefs: cannot save to " + slot->Name() + " (" + lastFailure +
                 "); keeping the writes and trying again, less often while it fails");
        }
        retry.Failed();
        return;
    }
    changed = false;
    if (retry.Failures() > 0) {
        warn("prefs: saved to " + slot->Name() + " again after " +
             std::to_string(retry.Failures()) + " failed attempt(s)");
        retry.Succeeded();
    }
}

}  // namespace engine
