#include "engine/prefs/sqlite_store.hpp"

#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <utility>

#include "engine/prefs/prefs_file.hpp"

namespace engine {

namespace {

constexpr int kQuitBusyMilliseconds = 1000;

// A failed commit in the words of the "not saved" notice.
std::string FailureInWords(int code) {
    switch (code & 0xff) {
        case SQLITE_FULL:
            return "the disk is full";
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return "the save file is in use";
        case SQLITE_READONLY:
            return "the save file is read-only";
        case SQLITE_IOERR:
            return "the save file cannot be written";
        default:
            return "the save file refuses writes";
    }
}

}  // namespace

SqliteStore::SqliteStore(const std::string& storePath, WarningSink warnSink)
    : SqliteStore(storePath, std::move(warnSink), StoreLock()) {}

SqliteStore::SqliteStore(const std::string& storePath, WarningSink warnSink, StoreLock held)
    : lock(std::move(held)),
      warn(warnSink ? std::move(warnSink) : WarningSink(WarnToStderr)),
      path(storePath) {
    PrefsFile file = OpenPrefsFile(path, warn);
    mirror = std::move(file.values);
    readOnly = file.readOnly;
    if (readOnly) readOnlyConnection = std::move(file.connection);
    if (!file.connection) return;
    sqlite3* db = file.connection.get();
    Statements prepared{
        PrepareStatement(db, "BEGIN IMMEDIATE"),
        PrepareStatement(db, "INSERT OR REPLACE INTO prefs(key, value) VALUES(?1, ?2)"),
        PrepareStatement(db, "COMMIT"), PrepareStatement(db, "ROLLBACK")};
    if (!prepared.begin || !prepared.upsert || !prepared.commit || !prepared.rollback) {
        warn("prefs: cannot prepare writes to " + path + " (" + ErrorText(db) +
             "); settings stay in memory for this run");
        return;
    }
    connection = std::move(file.connection);
    statements = std::move(prepared);
}

SqliteStore::~SqliteStore() {
    if (!connection) return;
    // Quitting may wait for another process's lock; a frame never does.
    sqlite3_busy_timeout(connection.get(), kQuitBusyMilliseconds);
    Commit();
    if (!HasPendingWrites()) return;
    size_t unsaved = pending.size();
    for (const auto& [name, table] : fileTables)
        unsaved += table.HasChanges() ? table.appended.size() + table.removed.size() : 0;
    warn("prefs: quitting with " + std::to_string(unsaved) + " value(s) not saved to " + path +
         " (" + lastFailure + "): the game resumes from its last saved moment");
}

int SqliteStore::GetInt(std::string_view key) const {
    if (const auto line = mirror.TextReadAsNumber(key, path)) warn(*line);
    return mirror.GetInt(key);
}

std::string SqliteStore::NotSavingReason() const {
    if (!connection)
        return readOnly ? "the save file is read-only" : "the save file cannot be used";
    return retry.Failures() > 0 ? FailureInWords(lastFailureCode) : std::string();
}

bool SqliteStore::HasPendingWrites() const {
    if (!pending.empty()) return true;
    return std::any_of(fileTables.begin(), fileTables.end(),
                       [](const auto& entry) { return entry.second.HasChanges(); });
}

void SqliteStore::SetInt(std::string_view key, int value) {
    Set(key, value);
}

void SqliteStore::SetString(std::string_view key, std::string_view value) {
    Set(key, std::string(value));
}

void SqliteStore::Set(std::string_view key, PrefsValue value) {
    // An unchanged value is already in the file, or already pending.
    if (mirror.Set(key, std::move(value)) && connection) pending.emplace(key);
}

void SqliteStore::CommitFrame() {
    if (HasPendingWrites() && retry.Due()) Commit();
}

void SqliteStore::Commit() {
    if (!connection || !HasPendingWrites()) return;
    if (const auto failure = WritePending()) {
        lastFailure = *failure;
        if (retry.Failures() == 0) {
            warn("prefs: cannot save to " + path + " (" + *failure +
                 "); keeping the writes and trying again, less often while it fails");
        }
        retry.Failed();
        return;
    }
    pending.clear();
    for (auto& [name, table] : fileTables) {
        if (!table.insert) continue;
        table.appended.clear();
        table.removed.clear();
    }
    if (retry.Failures() > 0) {
        warn("prefs: saved to " + path + " again after " + std::to_string(retry.Failures()) +
             " failed attempt(s)");
        retry.Succeeded();
    }
}

std::optional<std::string> SqliteStore::WritePending() {
    if (StepOnce(statements.begin.get()) != SQLITE_DONE) return Abandon();
    for (const std::string& key : pending) {
        const PrefsValue* value = mirror.Find(key);
        if (value != nullptr && !WriteRow(key, *value)) return Abandon();
    }
    for (auto& [name, table] : fileTables) {
        if (table.HasChanges() && !WriteTable(table)) return Abandon();
    }
    if (StepOnce(statements.commit.get()) != SQLITE_DONE) return Abandon();
    return std::nullopt;
}

bool SqliteStore::WriteRow(const std::string& key, const PrefsValue& value) {
    sqlite3_stmt* upsert = statements.upsert.get();
    // SQLITE_STATIC: the key and the value outlive this step, and every step binds both anew.
    int code = sqlite3_bind_text64(upsert, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (code == SQLITE_OK) {
        // Binding by the held type keeps integers and texts distinct in the file, so they load
        // back as the same kind.
        if (const int* number = std::get_if<int>(&value)) {
            code = sqlite3_bind_int(upsert, 2, *number);
        } else {
            const std::string& text = std::get<std::string>(value);
            code = sqlite3_bind_text64(upsert, 2, text.data(), text.size(), SQLITE_STATIC,
                                       SQLITE_UTF8);
        }
    }
    return code == SQLITE_OK && StepOnce(upsert) == SQLITE_DONE;
}

// Rolls back a transaction a failed step left open; returns the failure's message.
std::string SqliteStore::Abandon() {
    lastFailureCode = sqlite3_extended_errcode(connection.get());
    std::string failure = ErrorText(connection.get());
    if (sqlite3_get_autocommit(connection.get()) == 0) StepOnce(statements.rollback.get());
    return failure;
}

std::string SqliteStore::DefaultStorePath() {
    namespace fs = std::filesystem;
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // Relative values are invalid for XDG_DATA_HOME and are ignored.
    if (dataHome != nullptr && fs::path(dataHome).is_absolute()) {
        return (fs::path(dataHome) / "boxfall" / "prefs.sqlite3").string();
    }
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0') {
        return (fs::path(home) / ".local" / "share" / "boxfall" / "prefs.sqlite3").string();
    }
    // This path is relative, so the file lands in the process's working directory.
    return "prefs.sqlite3";
}

// The last commit happens in the store's destructor, so the owner must let the returned object be
// destroyed for the final writes to be saved.
std::unique_ptr<KeyValueStore> OpenStore(const std::string& path, WarningSink warn) {
    return std::make_unique<SqliteStore>(path, std::move(warn));
}

std::unique_ptr<KeyValueStore> OpenGameStore(const std::string& path, std::string& error,
                                             WarningSink warn) {
    StoreLock lock = StoreLock::Take(path);
    if (lock.GetState() == StoreLock::State::InUse) {
        const std::string holder =
            lock.Holder() > 0 ? " (process " + std::to_string(lock.Holder()) + ")" : "";
        error = "the save file " + path + " is in use by another copy of Boxfall" + holder +
                "; close that one first, or give this one another file with --store";
        return nullptr;
    }
    return std::make_unique<SqliteStore>(path, std::move(warn), std::move(lock));
}

}  // namespace engine
