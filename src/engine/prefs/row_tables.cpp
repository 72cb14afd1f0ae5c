/*
 * Keeps each table's definition and rows together under its name. Define must come before Append,
 * which checks a row against the definition; Define itself takes names and stored rows as given,
 * so callers check those beforehand.
 */
#include "engine/prefs/row_tables.hpp"

#include <algorithm>
#include <cctype>
#include <utility>

namespace engine {

bool IsTableIdentifier(std::string_view name) {
    // The empty test must precede the look at `name[0]`. A name has 1 to 64 characters.
    if (name.empty() || name.size() > 64 || !std::islower(static_cast<unsigned char>(name[0])))
        return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return std::islower(u) || std::isdigit(u) || c == '_';
    });
}

bool FitsTable(const TableDefinition& table, const TableRow& row) {
    if (row.size() != table.columns.size()) return false;
    for (size_t i = 0; i < row.size(); ++i) {
        // With columns (integer, text), the row (5, "a") fits, while ("a", 5) fails at the first
        // value.
        if (std::holds_alternative<std::string>(row[i]) != table.columns[i].isText) return false;
    }
    return true;
}

void RowTables::Define(const TableDefinition& table, std::vector<TableRow> stored) {
    if (tables.find(table.name) != tables.end()) return;
    tables.emplace(table.name, Table{table, std::move(stored)});
}

const TableDefinition* RowTables::Definition(std::string_view name) const {
    const auto found = tables.find(name);
    return found != tables.end() ? &found->second.definition : nullptr;
}

bool RowTables::Append(std::string_view name, TableRow row) {
    const auto found = tables.find(name);
    if (found == tables.end() || !FitsTable(found->second.definition, row)) return false;
    found->second.rows.push_back(std::move(row));
    return true;
}

const std::vector<TableRow>& RowTables::Rows(std::string_view name) const {
    // Returned by reference for an unknown table, so it must outlive the call.
    static const std::vector<TableRow> kNone;
    const auto found = tables.find(name);
    return found != tables.end() ? found->second.rows : kNone;
}

}  // namespace engine
