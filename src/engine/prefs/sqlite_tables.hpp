#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/prefs/row_tables.hpp"
#include "engine/prefs/sqlite_handles.hpp"
#include "engine/prefs/stored_text.hpp"

namespace engine {

/// A row table of the store file, read and ready for writes.
struct SqliteTable {
    std::vector<TableRow> rows;  ///< the stored rows, oldest first, on-demand texts empty
    std::vector<RowId> ids;      ///< their ids, in the same order
    RepairedTexts texts;         ///< the rows' texts that were not UTF-8
    SqliteStatement insert;      ///< adds one row: its id, then its values in column order
    SqliteStatement remove;      ///< drops the row of the bound id
};

/// Creates `table` in the file when missing (an `id INTEGER PRIMARY KEY` then its columns),
/// checks that an existing one has every column, and reads its rows without their on-demand
/// texts; prepares the writes when `writable`. The table's name and columns must satisfy
/// IsTableIdentifier. Returns the reason when the table cannot be used.
std::optional<std::string> OpenSqliteTable(sqlite3* connection, const TableDefinition& table,
                                           bool writable, SqliteTable& out);

/// Tries the table's insert with a row of zeros and empty texts under `probeId`, in a
/// transaction that is rolled back: the reason when the table refuses it for a reason of its own
/// (a trigger, a constraint, a column it requires), nothing when it takes it or when the file is
/// only busy or full for now.
std::optional<std::string> TableWriteProblem(sqlite3* connection, const TableDefinition& table,
                                             sqlite3_stmt* insert, RowId probeId);

/// A table moved out of the way of the game's rows.
struct TableSetAside {
    std::string name;     ///< what the file's old table is called now; empty on failure
    int copied = 0;       ///< rows copied into the fresh table
    std::string failure;  ///< why it could not be moved, when `name` is empty
};

/// Renames the file's `table` to `<name>_damaged_<YYYYMMDD>_<HHMMSS>` (with `_2`, ... when
/// taken), creates it afresh and copies in its rows when it has every column. Runs in the
/// caller's transaction, or alone when there is none.
TableSetAside SetTableAside(sqlite3* connection, const TableDefinition& table);

/// Adds `row` (which fits the table) under `id`; SQLITE_DONE on success, else the failure code.
int InsertRow(sqlite3_stmt* insert, RowId id, const TableRow& row);
/// Drops the row of `id`; SQLITE_DONE on success.
int RemoveRow(sqlite3_stmt* remove, RowId id);

/// The text in `column` of the row `id`, repaired to UTF-8; nothing when there is no such row.
std::optional<std::string> ReadRowText(sqlite3* connection, const TableDefinition& table, RowId id,
                                       size_t column);

}  // namespace engine
