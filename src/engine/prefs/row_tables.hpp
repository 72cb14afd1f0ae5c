#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/prefs/prefs_mirror.hpp"

namespace engine {

/// A column of a row table: integers, or texts when `isText`.
struct TableColumn {
    std::string name;
    bool isText = false;
    /// A large text that a store with a file keeps only there: the rows in memory hold it
    /// empty, and RowText reads it when asked. Stores without a file keep it with the row.
    bool onDemand = false;
};

/// A table of rows kept beside the keys, for records that only grow (finished games, ...).
/// Names are lower-case letters, digits and '_', starting with a letter.
struct TableDefinition {
    std::string name;
    std::vector<TableColumn> columns;
};

/// One row: a value per column, in column order, each of its column's kind.
using TableRow = std::vector<PrefsValue>;

/// A row's lasting number in its table: from 1, in the order rows were added; rows dropped
/// before it do not change it.
using RowId = int64_t;

/// True when `name` may name a table or a column.
bool IsTableIdentifier(std::string_view name);
/// True when `row` has one value of the right kind for every column of `table`.
bool FitsTable(const TableDefinition& table, const TableRow& row);
/// `row` with its on-demand texts emptied: what a store with a file keeps in memory.
TableRow HeadOf(const TableDefinition& table, TableRow row);

/// The in-memory copy of a store's row tables; every read is served from it.
class RowTables {
public:
    /// Adds `table` with the rows already stored and their ids (1, 2, ... when `ids` is
    /// empty); a table defined before keeps its rows.
    void Define(const TableDefinition& table, std::vector<TableRow> stored = {},
                std::vector<RowId> ids = {});
    const TableDefinition* Definition(std::string_view name) const;
    /// Appends `row` under the table's next id; nothing when the table is unknown or the row
    /// does not fit it.
    std::optional<RowId> Append(std::string_view name, TableRow row);
    /// Drops the rows of these ids; ids the table does not hold are ignored.
    void Remove(std::string_view name, const std::vector<RowId>& ids);
    /// The table's rows in the order they were added; empty for an unknown table.
    const std::vector<TableRow>& Rows(std::string_view name) const;
    /// The ids of Rows(name), in the same order.
    const std::vector<RowId>& Ids(std::string_view name) const;
    /// The row of `id`, or nullptr.
    const TableRow* Find(std::string_view name, RowId id) const;

private:
    struct Table {
        TableDefinition definition;
        std::vector<TableRow> rows;
        std::vector<RowId> ids;
        RowId nextId = 1;
    };
    std::map<std::string, Table, std::less<>> tables;
};

}  // namespace engine
