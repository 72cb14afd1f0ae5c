#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace engine {

/// One value of a record: a whole number or a text.
using RecordValue = std::variant<int64_t, std::string>;
/// One row of a record table, its values in the table's column order.
using Record = std::vector<RecordValue>;

struct RecordColumn {
    std::string name;
    bool text = false;  ///< a TEXT column; else INTEGER
};

/// A table of records beside the key-value table, such as finished games: rows are appended
/// and never changed. Names are plain identifiers (letters, digits, underscores).
struct RecordTable {
    std::string name;
    std::vector<RecordColumn> columns;
};

bool IsPlainName(const std::string& name);
/// True when the table's name and every column name are plain identifiers.
bool IsPlainTable(const RecordTable& table);
/// True for a plain table and a record of one value of the right kind per column.
bool FitsTable(const RecordTable& table, const Record& record);

/// Record tables kept in memory: a store without a file, and rows waiting for a commit.
class MemoryRecords {
public:
    void Append(const RecordTable& table, Record record);
    std::vector<Record> Read(const RecordTable& table) const;
    bool Empty() const { return rows.empty(); }
    void Clear() { rows.clear(); }
    /// Every table's rows in the order they were appended.
    const std::vector<std::pair<RecordTable, Record>>& All() const { return rows; }

private:
    std::vector<std::pair<RecordTable, Record>> rows;
};

}  // namespace engine
