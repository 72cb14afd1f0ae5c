// The row tables of the SQLite store: read at definition, written in the frame's commit, each
// table in a savepoint of its own so that one that refuses its rows holds back nothing else.
#include <sqlite3.h>

#include <algorithm>

#include "engine/prefs/sqlite_checks.hpp"
#include "engine/prefs/sqlite_store.hpp"

namespace engine {

namespace {

bool Named(const TableDefinition& table) {
    return IsTableIdentifier(table.name) && table.name != "prefs" &&
           std::all_of(table.columns.begin(), table.columns.end(),
                       [](const auto& c) { return IsTableIdentifier(c.name) && c.name != "id"; });
}

RowId NextId(const std::vector<RowId>& ids) {
    return ids.empty() ? 1 : ids.back() + 1;
}

}  // namespace

sqlite3* SqliteStore::ReadConnection() const {
    return connection ? connection.get() : readOnlyConnection.get();
}

void SqliteStore::DefineTable(const TableDefinition& table) {
    if (tables_.Definition(table.name) != nullptr) return;
    if (!Named(table)) {
        warn("prefs: table " + table.name + " has a name the file cannot hold; its rows stay " +
             "in memory for this run");
    } else if (ReadConnection() != nullptr && OpenFileTable(table)) {
        return;
    }
    tables_.Define(table);
}

bool SqliteStore::OpenFileTable(const TableDefinition& table) {
    SqliteTable opened;
    const std::string where = "prefs: table " + table.name + " of " + path;
    if (!connection) {
        // A file that cannot be written may predate the table; the start said it saves nothing.
        if (OpenSqliteTable(readOnlyConnection.get(), table, false, opened)) return false;
    } else {
        std::optional<std::string> problem = OpenSqliteTable(connection.get(), table, true, opened);
        if (!problem) {
            problem =
                TableWriteProblem(connection.get(), table, opened.insert.get(), NextId(opened.ids));
        }
        if (problem && !ReplaceFileTable(table, *problem, opened)) return false;
    }
    if (opened.texts.count > 0) warn(where + ": " + opened.texts.Line());
    tables_.Define(table, std::move(opened.rows), std::move(opened.ids));
    fileTables.emplace(
        table.name, FileTable{table, std::move(opened.insert), std::move(opened.remove), {}, {}});
    return true;
}

bool SqliteStore::ReplaceFileTable(const TableDefinition& table, const std::string& problem,
                                   SqliteTable& opened) {
    const std::string where = "prefs: table " + table.name + " of " + path;
    const TableSetAside aside = SetTableAside(connection.get(), table);
    std::optional<std::string> fresh = aside.failure;
    if (!aside.name.empty()) fresh = OpenSqliteTable(connection.get(), table, true, opened);
    if (fresh) {
        warn(where + " cannot be used (" + problem + ") nor replaced (" + *fresh +
             "); its rows stay in memory for this run");
        return false;
    }
    warn(where + " cannot take the game's rows (" + problem + "); kept it as " + aside.name +
         " and made it afresh" +
         (aside.copied > 0 ? " with its " + std::to_string(aside.copied) + " row(s)" : ""));
    return true;
}

bool SqliteStore::AppendRow(std::string_view table, TableRow row) {
    const auto found = fileTables.find(table);
    if (found == fileTables.end()) return KeyValueStore::AppendRow(table, std::move(row));
    FileTable& file = found->second;
    const std::optional<RowId> id = tables_.Append(table, HeadOf(file.definition, row));
    if (!id) return false;
    file.appended.emplace_back(*id, std::move(row));
    return true;
}

void SqliteStore::RemoveRows(std::string_view table, const std::vector<RowId>& ids) {
    tables_.Remove(table, ids);
    const auto found = fileTables.find(table);
    if (found == fileTables.end()) return;
    FileTable& file = found->second;
    for (const RowId id : ids) {
        const auto added = std::find_if(file.appended.begin(), file.appended.end(),
                                        [id](const auto& entry) { return entry.first == id; });
        if (added != file.appended.end()) {
            file.appended.erase(added);
        } else if (file.insert) {
            file.removed.push_back(id);
        }
    }
}

std::string SqliteStore::RowText(std::string_view table, RowId id, size_t column) const {
    const auto found = fileTables.find(table);
    if (found == fileTables.end()) return KeyValueStore::RowText(table, id, column);
    const FileTable& file = found->second;
    for (const auto& [added, row] : file.appended) {
        if (added != id) continue;
        const auto* text = column < row.size() ? std::get_if<std::string>(&row[column]) : nullptr;
        return text != nullptr ? *text : std::string();
    }
    if (column >= file.definition.columns.size() || !file.definition.columns[column].onDemand)
        return KeyValueStore::RowText(table, id, column);
    if (tables_.Find(table, id) == nullptr) return {};
    return ReadRowText(ReadConnection(), file.definition, id, column).value_or(std::string());
}

bool SqliteStore::WriteTable(FileTable& table) {
    sqlite3* db = connection.get();
    if (RunFixed(db, "SAVEPOINT table_rows") != SQLITE_OK) return false;
    if (WriteChanges(table) == SQLITE_DONE) return RunFixed(db, "RELEASE table_rows") == SQLITE_OK;
    if (IsTransient(sqlite3_extended_errcode(db))) return false;
    const std::string problem = "it refuses the game's rows (" + ErrorText(db) + ")";
    RunFixed(db, "ROLLBACK TO table_rows");
    RunFixed(db, "RELEASE table_rows");

    SqliteTable opened;
    if (ReplaceFileTable(table.definition, problem, opened)) {
        table.insert = std::move(opened.insert);
        table.remove = std::move(opened.remove);
        if (RunFixed(db, "SAVEPOINT table_rows") != SQLITE_OK) return false;
        if (WriteChanges(table) == SQLITE_DONE)
            return RunFixed(db, "RELEASE table_rows") == SQLITE_OK;
        if (IsTransient(sqlite3_extended_errcode(db))) return false;
        warn("prefs: table " + table.definition.name + " of " + path +
             " refuses the game's rows even afresh (" + ErrorText(db) +
             "); its rows stay in memory for this run");
        RunFixed(db, "ROLLBACK TO table_rows");
        RunFixed(db, "RELEASE table_rows");
    }
    // Rows that cannot reach the file stay in `appended`, in memory, for the rest of the run.
    table.insert.reset();
    table.remove.reset();
    table.removed.clear();
    return true;
}

int SqliteStore::WriteChanges(FileTable& table) {
    for (const auto& [id, row] : table.appended) {
        const int code = InsertRow(table.insert.get(), id, row);
        if (code != SQLITE_DONE) return code;
    }
    for (const RowId id : table.removed) {
        const int code = RemoveRow(table.remove.get(), id);
        if (code != SQLITE_DONE) return code;
    }
    return SQLITE_DONE;
}

}  // namespace engine
