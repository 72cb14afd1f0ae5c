/*
 * Turns a TableDefinition into SQL that makes one table usable, then appends rows to it.
 * OpenSqliteTable creates the table, checks its columns, loads the rows and prepares the insert;
 * InsertRow later binds a row to that statement and steps it. The SELECT, the INSERT and the
 * binding all follow the order of table.columns, so position i of a TableRow means the same column
 * throughout.
 */
#include "engine/prefs/sqlite_tables.hpp"

#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <set>

namespace engine {

namespace {

// Identifiers are checked by IsTableIdentifier, so they can stand in the statement text.
std::string ColumnList(const TableDefinition& table) {
    std::string list;
    for (const TableColumn& column : table.columns)
        list += (list.empty() ? "" : ", ") + column.name;
    return list;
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

PrefsValue ReadColumn(sqlite3_stmt* row, int index, bool isText) {
    if (isText) return ColumnText(row, index);
    const sqlite3_int64 number = sqlite3_column_int64(row, index);
    // A stored 3000000000 reads as 2147483647 instead of wrapping in the narrower int; NULL
    // arrives here as 0.
    return static_cast<int>(std::clamp<sqlite3_int64>(number, INT_MIN, INT_MAX));
}

}  // namespace

std::optional<std::string> OpenSqliteTable(sqlite3* connection, const TableDefinition& table,
                                           SqliteTable& out) {
    std::string create = "CREATE TABLE IF NOT EXISTS " + table.name + "(id INTEGER PRIMARY KEY";
    for (const TableColumn& column : table.columns)
        create += ", " + column.name + (column.isText ? " TEXT" : " INTEGER");
    create += ")";
    if (RunFixed(connection, create.c_str()) != SQLITE_OK) return ErrorText(connection);
    if (auto missing = MissingColumn(connection, table)) return missing;

    const std::string columns = ColumnList(table);
    const std::string select = "SELECT " + columns + " FROM " + table.name + " ORDER BY id";
    std::vector<TableRow> rows;
    const int code = RunFixed(connection, select.c_str(), [&](sqlite3_stmt* row) {
        TableRow values;
        for (size_t i = 0; i < table.columns.size(); ++i)
            values.push_back(ReadColumn(row, static_cast<int>(i), table.columns[i].isText));
        rows.push_back(std::move(values));
    });
    if (code != SQLITE_OK) return ErrorText(connection);

    // Columns a and b of table t give INSERT INTO t(a, b) VALUES(?1, ?2). The id is left out, so
    // SQLite assigns it, normally one above the largest, and ORDER BY id yields insertion order.
    std::string insert = "INSERT INTO " + table.name + "(" + columns + ") VALUES(";
    for (size_t i = 0; i < table.columns.size(); ++i)
        insert += (i == 0 ? "?" : ", ?") + std::to_string(i + 1);
    insert += ")";
    SqliteStatement statement = PrepareStatement(connection, insert.c_str());
    if (!statement) return ErrorText(connection);
    // Assigned only once every step has succeeded, so a failure leaves out unchanged.
    out.rows = std::move(rows);
    out.insert = std::move(statement);
    return std::nullopt;
}

bool InsertRow(sqlite3_stmt* insert, const TableRow& row) {
    for (size_t i = 0; i < row.size(); ++i) {
        // SQLite numbers parameters from 1, the row from 0.
        const int index = static_cast<int>(i) + 1;
        // SQLITE_STATIC: the row outlives this step, and every step binds all values anew.
        int code = SQLITE_OK;
        if (const int* number = std::get_if<int>(&row[i])) {
            code = sqlite3_bind_int(insert, index, *number);
        } else {
            const std::string& text = std::get<std::string>(row[i]);
            code = sqlite3_bind_text64(insert, index, text.data(), text.size(), SQLITE_STATIC,
                                       SQLITE_UTF8);
        }
        if (code != SQLITE_OK) return false;
    }
    return StepOnce(insert) == SQLITE_DONE;
}

}  // namespace engine
