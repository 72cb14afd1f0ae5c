#pragma once
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/prefs/commit_retry.hpp"
#include "engine/prefs/key_value_store.hpp"
#include "engine/prefs/prefs_mirror.hpp"
#include "engine/prefs/sqlite_handles.hpp"
#include "engine/prefs/sqlite_tables.hpp"
#include "engine/prefs/store_lock.hpp"
#include "engine/prefs/warning_sink.hpp"

namespace engine {

/// The store kept in an SQLite file: table prefs(key TEXT PRIMARY KEY, value), an INTEGER value
/// for an integer key and a TEXT value for a text key, and one table per row table. Reads come
/// from an in-memory mirror loaded at open; CommitFrame writes the frame's changed keys and
/// the rows added and dropped in one transaction, so the file always holds the end of some
/// whole frame.
class SqliteStore final : public KeyValueStore {
public:
    /// Opens or creates `path` and its folders. A damaged file is moved aside and a fresh one
    /// started; if no file can be opened the store keeps its values in memory only. Each such
    /// recovery is one line to `warn` (standard error when empty). Never throws for a bad file.
    explicit SqliteStore(const std::string& path, WarningSink warn = {});
    /// The same, holding `lock` (the store's one-copy lock) until the store is gone.
    SqliteStore(const std::string& path, WarningSink warn, StoreLock lock);
    /// Commits what is still pending, waiting a moment for another process's lock, so a normal
    /// close keeps the last writes; what still cannot be written is reported in one line. A
    /// killed process loses only the frame it had not committed.
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    /// 0 also for a key holding text, which is reported once per key: the file was edited.
    int GetInt(std::string_view key) const override;
    std::string GetString(std::string_view key) const override { return mirror.GetString(key); }
    bool HasKey(std::string_view key) const override { return mirror.HasKey(key); }
    void SetInt(std::string_view key, int value) override;
    void SetString(std::string_view key, std::string_view value) override;
    /// Reads the table's rows from the file and tries a write to it. A file's table that cannot
    /// take the game's rows (a column missing or required, a trigger, a constraint) is kept
    /// under another name and made afresh with its rows, with one line to the warning sink;
    /// one that cannot even be replaced keeps its rows in memory for this run.
    void DefineTable(const TableDefinition& table) override;
    bool AppendRow(std::string_view table, TableRow row) override;
    void RemoveRows(std::string_view table, const std::vector<RowId>& ids) override;
    std::string RowText(std::string_view table, RowId id, size_t column) const override;
    /// All pending writes in one transaction. Each table's rows go in a part of it of their
    /// own: a table that refuses them is set aside as DefineTable does, while the keys and the
    /// other tables land. A failure of the whole (a full disk, another program's lock) keeps
    /// everything pending, is logged once until a commit succeeds again, shows in
    /// NotSavingReason and is retried after 15 frames, then 30, 60, ... up to 240. Never throws.
    void CommitFrame() override;
    /// Why nothing is saved: a file that cannot be used or written, or the last failed commit.
    std::string NotSavingReason() const override;

    /// False when no file can be written and the values live in memory only.
    bool IsPersistent() const { return connection != nullptr; }
    /// True when the values were loaded from a file that cannot be written.
    bool IsReadOnly() const { return readOnly; }
    bool HasPendingWrites() const override;

    /// $XDG_DATA_HOME/boxfall/prefs.sqlite3; $HOME/.local/share/boxfall/prefs.sqlite3 when
    /// XDG_DATA_HOME is unset, empty or relative; "prefs.sqlite3" when HOME is unset too.
    static std::string DefaultStorePath();

private:
    struct Statements {
        SqliteStatement begin;
        SqliteStatement upsert;
        SqliteStatement commit;
        SqliteStatement rollback;
    };
    /// A row table whose rows are in the file. Without an insert it is only read: the rows
    /// added this run stay in `appended`, in memory, for the rest of the run.
    struct FileTable {
        TableDefinition definition;
        SqliteStatement insert;
        SqliteStatement remove;
        std::vector<std::pair<RowId, TableRow>> appended;  ///< whole rows, not yet in the file
        std::vector<RowId> removed;                        ///< rows still to drop from the file
        bool HasChanges() const { return insert && (!appended.empty() || !removed.empty()); }
    };

    void Set(std::string_view key, PrefsValue value);
    /// Commits now, whatever the wait after a failure.
    void Commit();
    /// The failure's message, or nothing when every pending write reached the file.
    std::optional<std::string> WritePending();
    bool WriteRow(const std::string& key, const PrefsValue& value);
    /// The table's changes in a savepoint of the open transaction; a table that refuses them is
    /// set aside and tried once more. False on a failure of the whole file.
    bool WriteTable(FileTable& table);
    int WriteChanges(FileTable& table);
    /// Reads the file's table into the rows in memory, setting it aside first when it refuses
    /// the game's rows; false when it can be neither used nor replaced.
    bool OpenFileTable(const TableDefinition& table);
    /// Moves the file's table out of the way and opens a fresh one; false when it cannot.
    bool ReplaceFileTable(const TableDefinition& table, const std::string& problem,
                          SqliteTable& opened);
    std::string Abandon();
    sqlite3* ReadConnection() const;

    StoreLock lock;  // first: let go only once the file is closed
    WarningSink warn;
    std::string path;
    PrefsMirror mirror;
    std::set<std::string, std::less<>> pending;
    CommitRetry retry;
    int lastFailureCode = 0;
    std::string lastFailure;
    bool readOnly = false;
    SqliteConnection readOnlyConnection;  ///< the file that cannot be written: tables read from it
    SqliteConnection connection;
    // After the connections: finalized before they close.
    Statements statements;
    std::map<std::string, FileTable, std::less<>> fileTables;
};

/// The store the game runs on: the SQLite file at `path` (see SqliteStore).
std::unique_ptr<KeyValueStore> OpenStore(const std::string& path, WarningSink warn = {});

/// The store file of a copy of the game, held with its lock (StoreLock) so that no second copy
/// plays on it. Null, with `error` naming the file and the copy that has it, while another
/// copy holds it. Without a lock file (a read-only folder) the file is opened as it stands.
std::unique_ptr<KeyValueStore> OpenGameStore(const std::string& path, std::string& error,
                                             WarningSink warn = {});

}  // namespace engine
