#include "engine/prefs/prefs_file.hpp"

#include <sqlite3.h>

#include <cctype>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <system_error>
#include <utility>

#include "engine/prefs/damaged_name.hpp"
#include "engine/prefs/sqlite_checks.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Another process may hold the file for a moment; opening may wait this long, frames never do.
constexpr int kOpenBusyMilliseconds = 200;

// Damaged: the file is in the way and may be moved aside. ReadOnly: the file can be read but not
// written (mode, mount). Unavailable: the file may be fine (locked, no permission, no space), so
// it is left alone.
enum class Fault { None, Damaged, ReadOnly, Unavailable };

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
    if (primary == SQLITE_READONLY) return Failed(Fault::ReadOnly, ErrorText(connection));
    const bool damaged =
        primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_ERROR;
    return Failed(damaged ? Fault::Damaged : Fault::Unavailable, ErrorText(connection));
}

// The checks, then the set-up statements of a file that is written (none for one only read),
// then every row into `attempt`. The write probe runs before the set-up changes the file, so
// that a file moved aside keeps the bytes it had.
void CheckAndLoad(sqlite3* db, Attempt& attempt, std::initializer_list<const char*> setup) {
    int code = SQLITE_OK;
    std::optional<std::string> problem = IntegrityProblem(db, code);
    if (!problem && code == SQLITE_OK) problem = SchemaProblem(db, code);
    if (!problem && code == SQLITE_OK && setup.size() > 0) problem = WriteProblem(db);
    if (problem) {
        attempt = Failed(Fault::Damaged, *problem);
        return;
    }
    for (const char* statement : setup) {
        if (code == SQLITE_OK) code = RunFixed(db, statement);
    }
    if (code == SQLITE_OK) code = LoadRows(db, attempt.values, attempt.odd);
    if (code != SQLITE_OK) attempt = FailedWith(code, db);
}

Attempt TryOpen(const std::string& path) {
    sqlite3* raw = nullptr;
    const int opened =
        sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    SqliteConnection connection(raw);
    if (opened != SQLITE_OK) return FailedWith(opened, raw);
    // SQLite quietly opens for reading only a file it may not write (mode 0444, a read-only mount).
    if (sqlite3_db_readonly(raw, "main") == 1)
        return Failed(Fault::ReadOnly, "no write permission");
    sqlite3_busy_timeout(raw, kOpenBusyMilliseconds);

    // The log's modes first: a new file's table then goes into the log, which needs no sync,
    // not through a rollback journal that syncs at every step (a first start waits on each).
    // Switching a new file to the log is not synced either: a file cut short there held
    // nothing yet, and a damaged file is moved aside.
    Attempt attempt;
    CheckAndLoad(raw, attempt,
                 {"PRAGMA synchronous=OFF", "PRAGMA journal_mode=WAL",
                  "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value)",
                  "PRAGMA synchronous=NORMAL"});
    if (attempt.fault != Fault::None) return attempt;
    sqlite3_busy_timeout(raw, 0);
    attempt.connection = std::move(connection);
    return attempt;
}

// A path as an SQLite URI: every byte but the plainest is percent-encoded.
std::string FileUri(const std::string& path, const char* query) {
    constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) != 0 || c == '/' || c == '.' || c == '-' || c == '_') {
            uri += c;
        } else {
            uri += '%';
            uri += kHex[byte >> 4];
            uri += kHex[byte & 0xf];
        }
    }
    return uri + "?" + query;
}

// Reads a file that cannot be written. A write-ahead file needs its index file beside it, which a
// read-only folder cannot hold; the file is then read as it stands ("immutable"), without its
// write-ahead part, which a normal close leaves empty.
Attempt TryOpenReadOnly(const std::string& path) {
    Attempt attempt;
    for (const char* query : {"mode=ro", "immutable=1"}) {
        sqlite3* raw = nullptr;
        const int opened = sqlite3_open_v2(FileUri(path, query).c_str(), &raw,
                                           SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        SqliteConnection connection(raw);
        attempt = Attempt{};
        if (opened != SQLITE_OK) {
            attempt = FailedWith(opened, raw);
            continue;
        }
        sqlite3_busy_timeout(raw, kOpenBusyMilliseconds);
        CheckAndLoad(raw, attempt, {});
        if (attempt.fault == Fault::None) {
            attempt.connection = std::move(connection);
            return attempt;
        }
    }
    return attempt;
}

// Keeps the damaged file, and any journal beside it, under a dated name no earlier backup holds.
// Returns the reason when the file cannot be moved.
std::optional<std::string> MoveAside(const std::string& path, std::string& backup) {
    const std::string stem = DamagedName(path);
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
    if (attempt.odd.texts.count > 0) warn("prefs: " + path + ": " + attempt.odd.texts.Line());
    return PrefsFile{std::move(attempt.connection), std::move(attempt.values)};
}

const std::string kInMemory = "; settings stay in memory for this run";

// The saved values of a file that cannot be written, for a run that saves nothing.
PrefsFile OpenedReadOnly(const std::string& path, const std::string& reason,
                         const WarningSink& warn) {
    Attempt attempt = TryOpenReadOnly(path);
    if (attempt.fault != Fault::None) {
        warn("prefs: cannot open " + path + " (" + reason + "; reading it: " + attempt.reason +
             ")" + kInMemory);
        return {};
    }
    warn("prefs: " + path + " cannot be written (" + reason +
         "); loaded it read-only: nothing of this run is saved");
    PrefsFile file = Opened(std::move(attempt), path, warn);
    file.readOnly = true;
    return file;
}

}  // namespace

PrefsFile OpenPrefsFile(const std::string& path, const WarningSink& warn) {
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    // SQLite would read a device and create its journal beside it; a folder is no file either.
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        warn("prefs: " + path + " is not a regular file" + kInMemory);
        return {};
    }
    const fs::path folder = fs::path(path).parent_path();
    if (!folder.empty()) {
        fs::create_directories(folder, error);
        if (error) {
            warn("prefs: cannot create folder " + folder.string() + " (" + error.message() + ")" +
                 kInMemory);
            return {};
        }
    }

    Attempt first = TryOpen(path);
    if (first.fault == Fault::None) return Opened(std::move(first), path, warn);
    if (first.fault != Fault::Damaged) {
        if (fs::is_regular_file(path, error)) return OpenedReadOnly(path, first.reason, warn);
        warn("prefs: cannot open " + path + " (" + first.reason + ")" + kInMemory);
        return {};
    }

    const std::string damaged = "prefs: " + path + " is damaged (" + first.reason + ")";
    std::string backup;
    if (auto problem = MoveAside(path, backup)) {
        warn(damaged + " and cannot be moved aside (" + *problem + ")" + kInMemory);
        return {};
    }
    Attempt fresh = TryOpen(path);
    if (fresh.fault != Fault::None) {
        warn(damaged + "; moved it to " + backup + " but cannot start a fresh store (" +
             fresh.reason + ")" + kInMemory);
        return {};
    }
    warn(damaged + "; moved it to " + backup + " and started a fresh store");
    return Opened(std::move(fresh), path, warn);
}

}  // namespace engine
