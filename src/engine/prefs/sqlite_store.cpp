/*
 * Keeps preferences in memory and carries changes to an SQLite file once per frame. Setters update
 * the mirror and note the changed key, and appended rows join a queue; CommitFrame then writes
 * both in one transaction and empties them only after it succeeds. A null `connection` is the mark
 * of a store that cannot save: reads and writes still work in memory, and the queues are simply
 * dropped. A table has to be defined before its rows can be queued for the file, because defining
 * it is what supplies its insert statement.
 */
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

}  // namespace

SqliteStore::SqliteStore(const std::string& storePath, WarningSink warnSink)
    : warn(warnSink ? std::move(warnSink) : WarningSink(WarnToStderr)), path(storePath) {
    PrefsFile file = OpenPrefsFile(path, warn);
    mirror = std::move(file.values);
    readOnly = file.readOnly;
    // Moving the connection out leaves `file.connection` null, so a read-only file takes the
    // return below and `connection` stays null.
    if (readOnly) readOnlyConnection = std::move(file.connection);
    if (!file.connection) return;
    sqlite3* db = file.connection.get();
    // Declared after `file`, so on the early return these statements are finalized before the
    // connection closes.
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
    // The frame commit is reused here; its queues are still filled afterwards if it failed, and
    // `lastFailure` then holds the reason.
    CommitFrame();
    if (!HasPendingWrites()) return;
    warn("prefs: quitting with " + std::to_string(pending.size() + pendingRows.size()) +
         " value(s) not saved to " + path + " (" + lastFailure +
         "): the game resumes from its last saved moment");
}

int SqliteStore::GetInt(std::string_view key) const {
    if (const auto line = mirror.TextReadAsNumber(key, path)) warn(*line);
    return mirror.GetInt(key);
}

std::string SqliteStore::NotSavingReason() const {
    if (connection) return {};
    return readOnly ? "the save file is read-only" : "the save file cannot be used";
}

void SqliteStore::SetInt(std::string_view key, int value) {
    Set(key, value);
}

void SqliteStore::SetString(std::string_view key, std::string_view value) {
    Set(key, std::string(value));
}

// Just the key is queued, and its value is looked up in the mirror at commit time. Setting coins
// to 5 and then to 7 within a frame writes one row, holding 7.
void SqliteStore::Set(std::string_view key, PrefsValue value) {
    // An unchanged value is already in the file, or already pending.
    if (mirror.Set(key, std::move(value))) pending.emplace(key);
}

void SqliteStore::DefineTable(const TableDefinition& table) {
    // The first definition of a name wins; defining it again would otherwise replace rows already
    // held.
    if (tables_.Definition(table.name) != nullptr) return;
    // The name prefs belongs to the key table, so no row table may take it.
    const bool named = IsTableIdentifier(table.name) && table.name != "prefs" &&
                       std::all_of(table.columns.begin(), table.columns.end(), [](const auto& c) {
                           return IsTableIdentifier(c.name) && c.name != "id";
                       });
    if (!named) {
        warn("prefs: table " + table.name + " has a name the file cannot hold; its rows stay " +
             "in memory for this run");
    } else if (connection || readOnlyConnection) {
        SqliteTable opened;
        // A read-only file can still supply its saved rows, though nothing will be appended to it.
        sqlite3* db = connection ? connection.get() : readOnlyConnection.get();
        if (auto problem = OpenSqliteTable(db, table, opened)) {
            // A file that cannot be written may predate the table; the start said it saves nothing.
            if (!readOnly) {
                warn("prefs: table " + table.name + " of " + path + " cannot be used (" + *problem +
                     "); its rows stay in memory for this run");
            }
        } else {
            tables_.Define(table, std::move(opened.rows));
            // An entry here is what makes AppendRow queue rows for the file; without one, the
            // table lives in memory.
            if (connection) inserts.emplace(table.name, std::move(opened.insert));
            return;
        }
    }
    // Reached when the name is unusable, no file is open or the file's table does not fit: the
    // table starts without saved rows.
    tables_.Define(table);
}

bool SqliteStore::AppendRow(std::string_view table, TableRow row) {
    if (!tables_.Append(table, row)) return false;
    // The row is moved into the queue only after the in-memory table has accepted it, so a
    // rejected row never reaches the file.
    if (inserts.find(table) != inserts.end()) pendingRows.emplace_back(table, std::move(row));
    return true;
}

void SqliteStore::CommitFrame() {
    if (!HasPendingWrites()) return;
    // Without a file the queues would grow for the whole run. The values themselves remain in the
    // mirror and the tables.
    if (!connection) {
        pending.clear();
        pendingRows.clear();
        return;
    }
    if (const auto failure = WritePending()) {
        lastFailure = *failure;
        // The counter keeps a lasting failure from logging every frame. Three failed frames and
        // then a success give one "cannot save" line, then "after 3 failed attempt(s)", and the
        // count returns to 0.
        if (failedCommits++ == 0) {
            warn("prefs: cannot save to " + path + " (" + *failure +
                 "); keeping the writes and retrying every frame");
        }
        return;
    }
    pending.clear();
    pendingRows.clear();
    if (failedCommits > 0) {
        warn("prefs: saved to " + path + " again after " + std::to_string(failedCommits) +
             " failed attempt(s)");
        failedCommits = 0;
    }
}

std::optional<std::string> SqliteStore::WritePending() {
    // BEGIN IMMEDIATE takes the write lock at once, so a file locked by another process fails here
    // before any row is written, and there is no transaction to roll back.
    if (StepOnce(statements.begin.get()) != SQLITE_DONE) return ErrorText(connection.get());
    for (const std::string& key : pending) {
        const PrefsValue* value = mirror.Find(key);
        if (value != nullptr && !WriteRow(key, *value)) return Abandon();
    }
    for (const auto& [table, row] : pendingRows) {
        // The lookup is dereferenced unchecked: AppendRow queues rows only for tables found in
        // `inserts`, and entries are not removed.
        if (!InsertRow(inserts.find(table)->second.get(), row)) return Abandon();
    }
    // A commit that fails, for example because the file is busy, can leave the transaction open,
    // and the next frame's BEGIN would then fail; Abandon closes it.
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
    // The message is copied first because a rollback replaces the connection's last error.
    std::string failure = ErrorText(connection.get());
    // SQLite rolls back by itself after some errors, such as a full disk. Autocommit is then on
    // again, and another ROLLBACK would itself be an error.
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

}  // namespace engine
