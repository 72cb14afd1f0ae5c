#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/prefs/prefs_mirror.hpp"

namespace engine {

/// A column of a row table: integers, or texts when `isText`.
struct TableColumn {
    std::string name;
    bool isText = false;
};

/// A table of rows kept beside the keys, for records that only grow (finished games, ...).
/// Names are lower-case letters, digits and '_', starting with a letter.
struct TableDefinition {
    std::string name;
    std::vector<TableColumn> columns;
};

/// One row: a value per column, in column order, each of its column's kind.
using TableRow = std::vector<PrefsValue>;

/// True when `name` may name a table or a column.
bool IsTableIdentifier(std::string_view name);
/// True when `row` has one value of the right kind for every column of `table`.
bool FitsTable(const TableDefinition& table, const TableRow& row);

/// The in-memory copy of a store's row tables; every read is served from it.
class RowTables {
public:
    /// Adds `table` with the rows already stored; a table defined before keeps its rows.
    void Define(const TableDefinition& table, std::vector<TableRow> stored = {});
    const TableDefinition* Definition(std::string_view name) const;
    /// Appends `row`; false when the table is unknown or the row does not fit it.
    bool Append(std::string_view name, TableRow row);
    /// The table's rows in the order they were added; empty for an unknown table.
    const std::vector<TableRow>& Rows(std::string_view name) const;

private:
    struct Table {
        TableDefinition definition;
        std::vector<TableRow> rows;
    };
    std::map<std::string, Table, std::less<>> tables;
};

}  // namespace engine
