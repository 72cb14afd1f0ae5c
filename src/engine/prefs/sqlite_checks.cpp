#include "engine/prefs/sqlite_checks.hpp"

#include <sqlite3.h>

#include <climits>
#include <cmath>
#include <utility>

#include "engine/prefs/sqlite_handles.hpp"

namespace engine {
namespace {

int ClampToInt(sqlite3_int64 number) {
    if (number < INT_MIN) return INT_MIN;
    if (number > INT_MAX) return INT_MAX;
    return static_cast<int>(number);
}

// The bounds are tested before rounding because converting an out-of-range double has no defined
// result. Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
int ClampToInt(double number) {
    if (number <= static_cast<double>(INT_MIN)) return INT_MIN;
    if (number >= static_cast<double>(INT_MAX)) return INT_MAX;
    return static_cast<int>(std::lround(number));
}

// Another writer may have left a REAL, a 64-bit integer, a blob or NULL. Numbers are clamped into
// int range, blobs and NULLs read as missing; `exact` is false for all of these.
std::optional<PrefsValue> ReadValue(sqlite3_stmt* row, int column, bool& exact) {
    exact = true;
    switch (sqlite3_column_type(row, column)) {
        case SQLITE_INTEGER: {
            const sqlite3_int64 number = sqlite3_column_int64(row, column);
            const int clamped = ClampToInt(number);
            // 3000000000 clamps to 2147483647, which differs from the stored number, so it counts
            // as inexact; 42 comes back unchanged and exact.
            exact = clamped == number;
            return clamped;
        }
        case SQLITE_FLOAT: {
            exact = false;
            const double number = sqlite3_column_double(row, column);
            // NaN fails both range comparisons in ClampToInt and would reach lround, which has no
            // meaningful answer for it.
            if (std::isnan(number)) return std::nullopt;
            return ClampToInt(number);
        }
        case SQLITE_TEXT:
            return ColumnText(row, column);
        default:
            exact = false;
            return std::nullopt;
    }
}

}  // namespace

// Failures that say nothing about the table: the file is busy, full or gone for a moment.
bool IsTransient(int code) {
    // The low byte of an extended result code is its primary code: 517 (SQLITE_BUSY_SNAPSHOT)
    // masks to 5, SQLITE_BUSY.
    switch (code & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_IOERR:
        case SQLITE_FULL:
        case SQLITE_NOMEM:
        case SQLITE_READONLY:
        case SQLITE_CANTOPEN:
            return true;
        default:
            return false;
    }
}

std::optional<std::string> IntegrityProblem(sqlite3* connection, int& code) {
    std::string verdict;
    code = RunFixed(connection, "PRAGMA quick_check", [&](sqlite3_stmt* row) {
        // quick_check gives a single row "ok" or one row per fault; the first row is enough to
        // name the problem.
        if (verdict.empty()) verdict = ColumnText(row, 0);
    });
    if (code != SQLITE_OK || verdict == "ok") return std::nullopt;
    return "integrity check: " + verdict;
}

// INSERT OR REPLACE keeps one row per key only if `key` alone is the primary key; an insert of
// key and value must not break any other column.
std::optional<std::string> SchemaProblem(sqlite3* connection, int& code) {
    int columns = 0;
    bool keyIsPrimary = false;
    bool hasValue = false;
    std::optional<std::string> problem;
    code = RunFixed(connection, "PRAGMA table_info(prefs)", [&](sqlite3_stmt* row) {
        // table_info gives no rows for a table that does not exist, so a count of zero later means
        // a file without prefs, which is not a problem.
        ++columns;
        const std::string name = ColumnText(row, 1);
        const bool notNull = sqlite3_column_int(row, 3) != 0;
        const bool hasDefault = sqlite3_column_type(row, 4) != SQLITE_NULL;
        // The rank is the column's 1-based place in the primary key, or 0 outside it. With PRIMARY
        // KEY(key, slot), key has rank 1 but slot has rank 2, so the second column raises the
        // problem.
        const int primaryRank = sqlite3_column_int(row, 5);
        if (sqlite3_stricmp(name.c_str(), "key") == 0) {
            keyIsPrimary = primaryRank == 1;
        } else if (primaryRank != 0) {
            problem = "table prefs has a primary key beyond column key";
        } else if (sqlite3_stricmp(name.c_str(), "value") == 0) {
            hasValue = true;
        } else if (notNull && !hasDefault) {
            problem = "table prefs requires column " + name;
        }
    });
    if (code != SQLITE_OK || columns == 0 || problem) return problem;
    if (!keyIsPrimary) return "table prefs lacks key as its primary key";
    if (!hasValue) return "table prefs lacks column value";
    return std::nullopt;
}

std::optional<std::string> WriteProblem(sqlite3* connection) {
    bool exists = false;
    RunFixed(connection,
             "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'prefs' COLLATE NOCASE",
             [&](sqlite3_stmt*) { exists = true; });
    // Busy: another process is writing; commits wait for it.
    if (!exists || RunFixed(connection, "BEGIN IMMEDIATE") != SQLITE_OK) return std::nullopt;
    std::optional<std::string> problem;
    // Copying the rows onto themselves shows whether existing data passes the table's constraints
    // and triggers; the two probes do the same for both value types, even in an empty table.
    for (const char* write :
         {"INSERT OR REPLACE INTO prefs(key, value) SELECT key, value FROM prefs",
          "INSERT OR REPLACE INTO prefs(key, value) VALUES('prefs-write-probe', 1)",
          "INSERT OR REPLACE INTO prefs(key, value) VALUES('prefs-write-probe', 'text')"}) {
        const int code = RunFixed(connection, write);
        if (code == SQLITE_OK) continue;
        // The message is read here, before ROLLBACK runs on the same connection and replaces it.
        if (!IsTransient(code))
            problem = "table prefs refuses writes (" + ErrorText(connection) + ")";
        break;
    }
    // Reached after success and failure alike, so neither the probe key nor the write lock
    // outlives the check.
    RunFixed(connection, "ROLLBACK");
    return problem;
}

int LoadRows(sqlite3* connection, PrefsMirror& values, OddValues& odd) {
    return RunFixed(connection, "SELECT key, value FROM prefs", [&](sqlite3_stmt* row) {
        std::string key = ColumnText(row, 0);
        odd.texts.Check(key, "a key name");
        bool exact = true;
        std::optional<PrefsValue> value = ReadValue(row, 1, exact);
        if (!exact && odd.count++ == 0) odd.firstKey = key;
        if (!value) return;
        if (auto* text = std::get_if<std::string>(&*value)) odd.texts.Check(*text, key);
        values.Set(key, std::move(*value));
    });
}

}  // namespace engine
