#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/prefs/row_tables.hpp"

namespace engine {

/// Persistent integers and texts by key, and row tables beside them. A missing integer reads
/// 0, a missing text "". Reads see every earlier write at once; CommitFrame makes the frame's
/// writes durable together (the scene calls it once at the end of every frame).
class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;

    virtual int GetInt(std::string_view key) const = 0;
    virtual std::string GetString(std::string_view key) const = 0;
    virtual bool HasKey(std::string_view key) const = 0;
    virtual void SetInt(std::string_view key, int value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;

    /// Makes `table` ready and reads the rows already stored in it. A store that keeps no
    /// file keeps the rows in memory.
    virtual void DefineTable(const TableDefinition& table) { tables_.Define(table); }
    /// Adds a row, written with the frame's keys at the next commit; false (nothing added)
    /// when the table is not defined or the row does not fit its columns.
    virtual bool AppendRow(std::string_view table, TableRow row) {
        return tables_.Append(table, std::move(row)).has_value();
    }
    /// Drops the rows of these ids (see RowIds) with the next commit.
    virtual void RemoveRows(std::string_view table, const std::vector<RowId>& ids) {
        tables_.Remove(table, ids);
    }
    /// The table's rows, oldest first; empty for a table not defined. A store with a file
    /// holds its on-demand texts empty here (see RowText).
    const std::vector<TableRow>& Rows(std::string_view table) const { return tables_.Rows(table); }
    /// The ids of Rows(table), in the same order.
    const std::vector<RowId>& RowIds(std::string_view table) const { return tables_.Ids(table); }
    /// The text in `column` of the row `id`, read from the file for an on-demand column; ""
    /// when there is no such row or the column holds no text.
    virtual std::string RowText(std::string_view table, RowId id, size_t column) const {
        const TableRow* row = tables_.Find(table, id);
        if (row == nullptr || column >= row->size()) return {};
        const auto* text = std::get_if<std::string>(&(*row)[column]);
        return text != nullptr ? *text : std::string();
    }

    /// Writes everything set since the last commit in one step; no-op when nothing changed.
    virtual void CommitFrame() = 0;

    /// Why this run's writes do not reach the file, in words for the player ("the save file is
    /// read-only", "the disk is full"); empty while writes are saved.
    virtual std::string NotSavingReason() const { return {}; }
    /// True while writes wait for a commit that failed or has not come yet: the scene keeps
    /// stepping, so that the store retries them.
    virtual bool HasPendingWrites() const { return false; }

protected:
    RowTables tables_;
};

}  // namespace engine
