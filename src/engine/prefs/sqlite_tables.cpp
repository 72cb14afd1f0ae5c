#include "engine/prefs/sqlite_tables.hpp"

#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <set>

#include "engine/prefs/damaged_name.hpp"
#include "engine/prefs/sqlite_checks.hpp"

namespace engine {

namespace {

// Identifiers are checked by IsTableIdentifier, so they can stand in the statement text.
std::string ColumnList(const TableDefinition& table, bool onDemandToo = true) {
    std::string list;
    for (const TableColumn& column : table.columns) {
        if (column.onDemand && !onDemandToo) continue;
        list += (list.empty() ? "" : ", ") + column.name;
    }
    return list;
}

std::string CreateStatement(const TableDefinition& table) {
    std::string create = "CREATE TABLE IF NOT EXISTS " + table.name + "(id INTEGER PRIMARY KEY";
    for (const TableColumn& column : table.columns)
        create += ", " + column.name + (column.isText ? " TEXT" : " INTEGER");
    return create + ")";
}

// CREATE TABLE IF NOT EXISTS leaves an existing table as it is, so a different layout in the file
// shows up only here. Names alone are compared: extra columns and other types pass.
std::optional<std::string> MissingColumn(sqlite3* connection, const TableDefinition& table) {
    std::set<std::string> present;
    const std::string info = "PRAGMA table_info(" + table.name + ")";
    // table_info gives one row per column, with the name at index 1.
    const int code = RunFixed(connection, info.c_str(),
                              [&](sqlite3_stmt* row) { present.insert(ColumnText(row, 1)); });
    if (code != SQLITE_OK) return ErrorText(connection);
    for (const TableColumn& column : table.columns) {
        if (present.count(column.name) == 0) return "it has no column " + column.name;
    }
    return std::nullopt;
}

PrefsValue ReadColumn(sqlite3_stmt* row, int index, const TableColumn& column,
                      const std::string& table, RepairedTexts& texts) {
    if (!column.isText) {
        const sqlite3_int64 number = sqlite3_column_int64(row, index);
        return static_cast<int>(std::clamp<sqlite3_int64>(number, INT_MIN, INT_MAX));
    }
    std::string text = ColumnText(row, index);
    texts.Check(text, table + "." + column.name);
    return text;
}

std::optional<std::string> ReadRows(sqlite3* connection, const TableDefinition& table,
                                    SqliteTable& out) {
    const std::string select =
        "SELECT id, " + ColumnList(table, false) + " FROM " + table.name + " ORDER BY id";
    const int code = RunFixed(connection, select.c_str(), [&](sqlite3_stmt* row) {
        TableRow values;
        int index = 1;
        for (const TableColumn& column : table.columns) {
            if (column.onDemand) {
                values.push_back(std::string());
            } else {
                values.push_back(ReadColumn(row, index++, column, table.name, out.texts));
            }
        }
        out.ids.push_back(sqlite3_column_int64(row, 0));
        out.rows.push_back(std::move(values));
    });
    if (code != SQLITE_OK) return ErrorText(connection);
    return std::nullopt;
}

bool TableExists(sqlite3* connection, const std::string& name) {
    const SqliteStatement query = PrepareStatement(
        connection,
        "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE");
    if (!query) return false;
    sqlite3_bind_text(query.get(), 1, name.c_str(), -1, SQLITE_TRANSIENT);
    return sqlite3_step(query.get()) == SQLITE_ROW;
}

// The dated name of a damaged file, as an identifier: replays_damaged_20250301_100000.
std::string AsideName(sqlite3* connection, const std::string& table) {
    std::string stem = DamagedName(table);
    std::replace_if(
        stem.begin(), stem.end(), [](char c) { return c == '.' || c == '-'; }, '_');
    std::string name = stem;
    for (int copy = 2; TableExists(connection, name); ++copy)
        name = stem + "_" + std::to_string(copy);
    return name;
}

}  // namespace

std::optional<std::string> OpenSqliteTable(sqlite3* connection, const TableDefinition& table,
                                           bool writable, SqliteTable& out) {
    if (writable && RunFixed(connection, CreateStatement(table).c_str()) != SQLITE_OK)
        return ErrorText(connection);
    if (auto missing = MissingColumn(connection, table)) return missing;
    SqliteTable read;
    if (auto problem = ReadRows(connection, table, read)) return problem;
    if (writable) {
        std::string insert =
            "INSERT INTO " + table.name + "(id, " + ColumnList(table) + ") VALUES(?1";
        for (size_t i = 0; i < table.columns.size(); ++i)
            insert += ", ?" + std::to_string(i + 2);
        read.insert = PrepareStatement(connection, (insert + ")").c_str());
        const std::string remove = "DELETE FROM " + table.name + " WHERE id = ?1";
        read.remove = PrepareStatement(connection, remove.c_str());
        if (!read.insert || !read.remove) return ErrorText(connection);
    }
    out = std::move(read);
    return std::nullopt;
}

std::optional<std::string> TableWriteProblem(sqlite3* connection, const TableDefinition& table,
                                             sqlite3_stmt* insert, RowId probeId) {
    // Busy: another process is writing; commits find out later.
    if (RunFixed(connection, "BEGIN IMMEDIATE") != SQLITE_OK) return std::nullopt;
    TableRow probe;
    for (const TableColumn& column : table.columns)
        probe.push_back(column.isText ? PrefsValue(std::string()) : PrefsValue(0));
    std::optional<std::string> problem;
    const int code = InsertRow(insert, probeId, probe);
    if (code != SQLITE_DONE && !IsTransient(sqlite3_extended_errcode(connection)))
        problem = "it refuses the game's rows (" + ErrorText(connection) + ")";
    RunFixed(connection, "ROLLBACK");
    return problem;
}

TableSetAside SetTableAside(sqlite3* connection, const TableDefinition& table) {
    const bool alone = sqlite3_get_autocommit(connection) != 0;
    if (alone && RunFixed(connection, "BEGIN IMMEDIATE") != SQLITE_OK)
        return {"", 0, ErrorText(connection)};
    TableSetAside aside;
    aside.name = AsideName(connection, table.name);
    const std::string rename = "ALTER TABLE " + table.name + " RENAME TO " + aside.name;
    if (RunFixed(connection, rename.c_str()) != SQLITE_OK ||
        RunFixed(connection, CreateStatement(table).c_str()) != SQLITE_OK) {
        aside = {"", 0, ErrorText(connection)};
        if (alone) RunFixed(connection, "ROLLBACK");
        return aside;
    }
    // The old table's rows come along when it has the columns; one statement, so a refused
    // copy leaves the fresh table empty.
    const std::string columns = "id, " + ColumnList(table);
    const std::string copy = "INSERT INTO " + table.name + "(" + columns + ") SELECT " + columns +
                             " FROM " + aside.name + " ORDER BY id";
    if (RunFixed(connection, copy.c_str()) == SQLITE_OK) aside.copied = sqlite3_changes(connection);
    if (alone && RunFixed(connection, "COMMIT") != SQLITE_OK) {
        aside = {"", 0, ErrorText(connection)};
        RunFixed(connection, "ROLLBACK");
    }
    return aside;
}

int InsertRow(sqlite3_stmt* insert, RowId id, const TableRow& row) {
    int code = sqlite3_bind_int64(insert, 1, id);
    for (size_t i = 0; i < row.size() && code == SQLITE_OK; ++i) {
        const int index = static_cast<int>(i) + 2;
        // SQLITE_STATIC: the row outlives this step, and every step binds all values anew.
        if (const int* number = std::get_if<int>(&row[i])) {
            code = sqlite3_bind_int(insert, index, *number);
        } else {
            const std::string& text = std::get<std::string>(row[i]);
            code = sqlite3_bind_text64(insert, index, text.data(), text.size(), SQLITE_STATIC,
                                       SQLITE_UTF8);
        }
    }
    return code == SQLITE_OK ? StepOnce(insert) : code;
}

int RemoveRow(sqlite3_stmt* remove, RowId id) {
    const int code = sqlite3_bind_int64(remove, 1, id);
    return code == SQLITE_OK ? StepOnce(remove) : code;
}

std::optional<std::string> ReadRowText(sqlite3* connection, const TableDefinition& table, RowId id,
                                       size_t column) {
    if (column >= table.columns.size()) return std::nullopt;
    const std::string select =
        "SELECT " + table.columns[column].name + " FROM " + table.name + " WHERE id = ?1";
    const SqliteStatement query = PrepareStatement(connection, select.c_str());
    if (!query || sqlite3_bind_int64(query.get(), 1, id) != SQLITE_OK ||
        sqlite3_step(query.get()) != SQLITE_ROW) {
        return std::nullopt;
    }
    std::string text = ColumnText(query.get(), 0);
    RepairUtf8(text);
    return text;
}

}  // namespace engine
