#pragma once
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/prefs/key_value_store.hpp"
#include "engine/prefs/prefs_mirror.hpp"
#include "engine/prefs/sqlite_handles.hpp"
#include "engine/prefs/sqlite_tables.hpp"
#include "engine/prefs/warning_sink.hpp"

namespace engine {

/// The store kept in an SQLite file: table prefs(key TEXT PRIMARY KEY, value), an INTEGER value
/// for an integer key and a TEXT value for a text key, and one table per row table. Reads come
/// from an in-memory mirror loaded at open; CommitFrame writes the frame's changed keys and
/// appended rows in one transaction, so the file always holds the end of some whole frame.
class SqliteStore final : public KeyValueStore {
public:
    /// Opens or creates `path` and its folders. A damaged file is moved aside and a fresh one
    /// started; if no file can be opened the store keeps its values in memory only. Each such
    /// recovery is one line to `warn` (standard error when empty). Never throws for a bad file.
    explicit SqliteStore(const std::string& path, WarningSink warn = {});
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
    /// A table that cannot be used in the file (its columns do not fit) keeps its rows in
    /// memory for this run, with one line to the warning sink; the file's table is left as is.
    void DefineTable(const TableDefinition& table) override;
    bool AppendRow(std::string_view table, TableRow row) override;
    /// All pending keys in one transaction, or none of them; a failure is logged (once until a
    /// commit succeeds again) and the writes stay pending for the next frame. Never throws.
    void CommitFrame() override;
    std::string NotSavingReason() const override;

    /// False when no file can be written and the values live in memory only.
    bool IsPersistent() const { return connection != nullptr; }
    /// True when the values were loaded from a file that cannot be written.
    bool IsReadOnly() const { return readOnly; }
    /// True while written keys wait for a commit, also after a commit that failed.
    bool HasPendingWrites() const { return !pending.empty() || !pendingRows.empty(); }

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

    void Set(std::string_view key, PrefsValue value);
    /// The failure's message, or nothing when every pending key reached the file.
    std::optional<std::string> WritePending();
    bool WriteRow(const std::string& key, const PrefsValue& value);
    std::string Abandon();

    WarningSink warn;
    std::string path;
    PrefsMirror mirror;
    std::set<std::string, std::less<>> pending;
    std::vector<std::pair<std::string, TableRow>> pendingRows;  ///< table and row, in order
    int failedCommits = 0;
    std::string lastFailure;
    bool readOnly = false;
    SqliteConnection readOnlyConnection;  ///< the file that cannot be written: tables read from it
    SqliteConnection connection;
    Statements statements;  // after the connection: finalized before it closes
    std::map<std::string, SqliteStatement, std::less<>> inserts;  ///< by table, the same
};

/// The store the game runs on: the SQLite file at `path` (see SqliteStore).
std::unique_ptr<KeyValueStore> OpenStore(const std::string& path, WarningSink warn = {});

}  // namespace engine
