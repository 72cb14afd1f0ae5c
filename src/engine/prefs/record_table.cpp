/*
 * Checks table names and records, and keeps the records of all tables in one list. Append does not
 * check anything itself: FitsTable is there for callers to use first.
 */
#include "engine/prefs/record_table.hpp"

#include <algorithm>
#include <cctype>

namespace engine {

bool IsPlainName(const std::string& name) {
    if (name.empty() || std::isdigit(static_cast<unsigned char>(name.front())) != 0) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
    });
}

// A table without columns passes, and only an empty record then fits it.
bool IsPlainTable(const RecordTable& table) {
    return IsPlainName(table.name) &&
           std::all_of(table.columns.begin(), table.columns.end(),
                       [](const RecordColumn& column) { return IsPlainName(column.name); });
}

bool FitsTable(const RecordTable& table, const Record& record) {
    if (!IsPlainTable(table) || record.size() != table.columns.size()) return false;
    for (size_t i = 0; i < record.size(); ++i) {
        // The flag must equal "holds a string": a text in an INTEGER column fails just as a number
        // in a TEXT column does.
        if (table.columns[i].text != std::holds_alternative<std::string>(record[i])) return false;
    }
    return true;
}

void MemoryRecords::Append(const RecordTable& table, Record record) {
    rows.emplace_back(table, std::move(record));
}

// Scans the rows of every table and copies those whose table name matches, oldest first.
std::vector<Record> MemoryRecords::Read(const RecordTable& table) const {
    std::vector<Record> found;
    for (const auto& [owner, record] : rows) {
        if (owner.name == table.name) found.push_back(record);
    }
    return found;
}

}  // namespace engine
