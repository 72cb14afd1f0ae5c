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

TableRow HeadOf(const TableDefinition& table, TableRow row) {
    for (size_t i = 0; i < row.size() && i < table.columns.size(); ++i) {
        if (table.columns[i].onDemand) row[i] = std::string();
    }
    return row;
}

void RowTables::Define(const TableDefinition& table, std::vector<TableRow> stored,
                       std::vector<RowId> ids) {
    if (tables.find(table.name) != tables.end()) return;
    if (ids.size() != stored.size()) {
        ids.clear();
        for (size_t i = 0; i < stored.size(); ++i)
            ids.push_back(static_cast<RowId>(i) + 1);
    }
    const RowId next = ids.empty() ? 1 : *std::max_element(ids.begin(), ids.end()) + 1;
    tables.emplace(table.name, Table{table, std::move(stored), std::move(ids), next});
}

const TableDefinition* RowTables::Definition(std::string_view name) const {
    const auto found = tables.find(name);
    return found != tables.end() ? &found->second.definition : nullptr;
}

std::optional<RowId> RowTables::Append(std::string_view name, TableRow row) {
    const auto found = tables.find(name);
    if (found == tables.end() || !FitsTable(found->second.definition, row)) return std::nullopt;
    Table& table = found->second;
    table.rows.push_back(std::move(row));
    table.ids.push_back(table.nextId);
    return table.nextId++;
}

void RowTables::Remove(std::string_view name, const std::vector<RowId>& ids) {
    const auto found = tables.find(name);
    if (found == tables.end() || ids.empty()) return;
    Table& table = found->second;
    size_t kept = 0;
    for (size_t i = 0; i < table.rows.size(); ++i) {
        if (std::find(ids.begin(), ids.end(), table.ids[i]) != ids.end()) continue;
        if (kept != i) {
            table.rows[kept] = std::move(table.rows[i]);
            table.ids[kept] = table.ids[i];
        }
        ++kept;
    }
    table.rows.resize(kept);
    table.ids.resize(kept);
}

const std::vector<TableRow>& RowTables::Rows(std::string_view name) const {
    // Returned by reference for an unknown table, so it must outlive the call.
    static const std::vector<TableRow> kNone;
    const auto found = tables.find(name);
    return found != tables.end() ? found->second.rows : kNone;
}

const std::vector<RowId>& RowTables::Ids(std::string_view name) const {
    static const std::vector<RowId> kNone;
    const auto found = tables.find(name);
    return found != tables.end() ? found->second.ids : kNone;
}

const TableRow* RowTables::Find(std::string_view name, RowId id) const {
    const auto found = tables.find(name);
    if (found == tables.end()) return nullptr;
    const std::vector<RowId>& ids = found->second.ids;
    // Ids grow with the rows: a binary search finds one.
    const auto at = std::lower_bound(ids.begin(), ids.end(), id);
    if (at == ids.end() || *at != id) return nullptr;
    return &found->second.rows[static_cast<size_t>(at - ids.begin())];
}

}  // namespace engine
