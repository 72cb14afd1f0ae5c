#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/prefs/row_tables.hpp"
#include "engine/prefs/sqlite_handles.hpp"

namespace engine {

/// A row table of the store file, ready for appends.
struct SqliteTable {
    std::vector<TableRow> rows;  ///< the stored rows, oldest first
    SqliteStatement insert;      ///< appends one row; bind the values in column order
};

/// Creates `table` in the file when missing (an `id INTEGER PRIMARY KEY` then its columns),
/// checks that an existing one has every column, and reads its rows. The table's name and
/// columns must satisfy IsTableIdentifier. Returns the reason when the table cannot be used.
std::optional<std::string> OpenSqliteTable(sqlite3* connection, const TableDefinition& table,
                                           SqliteTable& out);

/// Appends `row` (which fits the table) with the table's insert; false on failure.
bool InsertRow(sqlite3_stmt* insert, const TableRow& row);

}  // namespace engine
