#include "engine/prefs/prefs_file.hpp"

#include <sqlite3.h>

#include <climits>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>

namespace engine {
namespace {

namespace fs = std::filesystem;

// Another process may hold the file for a moment; opening may wait this long, frames never do.
constexpr int kOpenBusyMilliseconds = 200;

// Damaged: the file is in the way and may be moved aside. Unavailable: the file may be fine
// (locked, no permission, no space), so it is left alone.
enum class Fault { None, Damaged, Unavailable };

struct OddValues {
    int count = 0;
    std::string firstKey;
};

struct Attempt {
    SqliteConnection connection;
    PrefsMirror values;
    OddValues odd;
    Fault fault = Fault::None;
    std::string reason;
};

Attempt Failed(Fault fault, std::string reason) {
    Attempt attempt;
    attempt.fault = fault;
    attempt.reason = std::move(reason);
    return attempt;
}

// Our statements are fixed, so a plain SQL error means the file's schema is in the way.
Attempt FailedWith(int code, sqlite3* connection) {
    const int primary = code & 0xff;
    const bool damaged =
        primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_ERROR;
    return Failed(damaged ? Fault::Damaged : Fault::Unavailable, ErrorText(connection));
}

int ClampToInt(sqlite3_int64 number) {
    if (number < INT_MIN) return INT_MIN;
    if (number > INT_MAX) return INT_MAX;
    return static_cast<int>(number);
}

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
            exact = clamped == number;
            return clamped;
        }
        case SQLITE_FLOAT: {
            exact = false;
            const double number = sqlite3_column_double(row, column);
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

// quick_check reads every page: a file that is not a database, or whose pages are damaged, is
// found here, before anything is written into it.
std::optional<std::string> IntegrityProblem(sqlite3* connection, int& code) {
    std::string verdict;
    code = RunFixed(connection, "PRAGMA quick_check", [&](sqlite3_stmt* row) {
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
        ++columns;
        const std::string name = ColumnText(row, 1);
        const bool notNull = sqlite3_column_int(row, 3) != 0;
        const bool hasDefault = sqlite3_column_type(row, 4) != SQLITE_NULL;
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

int LoadRows(sqlite3* connection, PrefsMirror& values, OddValues& odd) {
    return RunFixed(connection, "SELECT key, value FROM prefs", [&](sqlite3_stmt* row) {
        const std::string key = ColumnText(row, 0);
        bool exact = true;
        std::optional<PrefsValue> value = ReadValue(row, 1, exact);
        if (!exact && odd.count++ == 0) odd.firstKey = key;
        if (value) values.Set(key, std::move(*value));
    });
}

Attempt TryOpen(const std::string& path) {
    sqlite3* raw = nullptr;
    const int opened =
        sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    Attempt attempt;
    attempt.connection.reset(raw);
    if (opened != SQLITE_OK) return FailedWith(opened, raw);
    sqlite3_busy_timeout(raw, kOpenBusyMilliseconds);

    int code = SQLITE_OK;
    if (auto problem = IntegrityProblem(raw, code)) return Failed(Fault::Damaged, *problem);
    if (code != SQLITE_OK) return FailedWith(code, raw);
    if (auto problem = SchemaProblem(raw, code)) return Failed(Fault::Damaged, *problem);
    if (code != SQLITE_OK) return FailedWith(code, raw);

    // The log's modes first: a new file's table then goes into the log, which needs no sync,
    // not through a rollback journal that syncs at every step (a first start waits on each).
    for (const char* setup : {"PRAGMA synchronous=NORMAL", "PRAGMA journal_mode=WAL",
                              "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value)"}) {
        code = RunFixed(raw, setup);
        if (code != SQLITE_OK) return FailedWith(code, raw);
    }
    code = LoadRows(raw, attempt.values, attempt.odd);
    if (code != SQLITE_OK) return FailedWith(code, raw);
    sqlite3_busy_timeout(raw, 0);
    return attempt;
}

std::string Timestamp() {
    const std::time_t now = std::time(nullptr);
    const std::tm* local = std::localtime(&now);
    char text[32] = "00000000-000000";
    if (local != nullptr) std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", local);
    return text;
}

// Keeps the damaged file, and any journal beside it, under a dated name no earlier backup holds.
// Returns the reason when the file cannot be moved.
std::optional<std::string> MoveAside(const std::string& path, std::string& backup) {
    const std::string stem = path + ".damaged-" + Timestamp();
    backup = stem;
    std::error_code error;
    for (int copy = 2; fs::exists(backup, error); ++copy)
        backup = stem + "-" + std::to_string(copy);
    fs::rename(path, backup, error);
    if (error) return error.message();
    // A journal left beside the fresh file would be replayed into it.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        const std::string side = path + suffix;
        if (!fs::exists(side, error)) continue;
        fs::rename(side, backup + suffix, error);
        if (error) fs::remove(side, error);
    }
    return std::nullopt;
}

PrefsFile Opened(Attempt attempt, const std::string& path, const WarningSink& warn) {
    if (attempt.odd.count > 0) {
        warn("prefs: " + path + ": " + std::to_string(attempt.odd.count) +
             " stored value(s) are not 32-bit integers or texts (first under key \"" +
             attempt.odd.firstKey + "\"); numbers were clamped, other values read as missing");
    }
    return PrefsFile{std::move(attempt.connection), std::move(attempt.values)};
}

}  // namespace

PrefsFile OpenPrefsFile(const std::string& path, const WarningSink& warn) {
    const std::string inMemory = "; settings stay in memory for this run";
    const fs::path folder = fs::path(path).parent_path();
    std::error_code error;
    if (!folder.empty()) {
        fs::create_directories(folder, error);
        if (error) {
            warn("prefs: cannot create folder " + folder.string() + " (" + error.message() + ")" +
                 inMemory);
            return {};
        }
    }

    Attempt first = TryOpen(path);
    if (first.fault == Fault::None) return Opened(std::move(first), path, warn);
    if (first.fault == Fault::Unavailable) {
        warn("prefs: cannot open " + path + " (" + first.reason + ")" + inMemory);
        return {};
    }

    const std::string damaged = "prefs: " + path + " is damaged (" + first.reason + ")";
    std::string backup;
    if (auto problem = MoveAside(path, backup)) {
        warn(damaged + " and cannot be moved aside (" + *problem + ")" + inMemory);
        return {};
    }
    Attempt fresh = TryOpen(path);
    if (fresh.fault != Fault::None) {
        warn(damaged + "; moved it to " + backup + " but cannot start a fresh store (" +
             fresh.reason + ")" + inMemory);
        return {};
    }
    warn(damaged + "; moved it to " + backup + " and started a fresh store");
    return Opened(std::move(fresh), path, warn);
}

}  // namespace engine
