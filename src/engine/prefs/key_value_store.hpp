#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/prefs/record_table.hpp"

namespace engine {

/// Persistent integers and texts by key. A missing integer reads 0, a missing text "".
/// Reads see every earlier write at once; CommitFrame makes the frame's writes durable
/// together (the scene calls it once at the end of every frame).
class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;

    virtual int GetInt(std::string_view key) const = 0;
    virtual std::string GetString(std::string_view key) const = 0;
    virtual bool HasKey(std::string_view key) const = 0;
    virtual void SetInt(std::string_view key, int value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;

    /// Writes everything set since the last commit in one step; no-op when nothing changed.
    virtual void CommitFrame() = 0;

    /// Appends a row to a record table; it becomes durable with the frame's other writes. A
    /// record that does not fit its table is dropped. Without a file the rows stay in memory.
    virtual void AppendRecord(const RecordTable& table, Record record) {
        if (FitsTable(table, record)) memoryRecords.Append(table, std::move(record));
    }
    /// Every row of the table so far, oldest first; empty for a table never written.
    virtual std::vector<Record> ReadRecords(const RecordTable& table) const {
        return memoryRecords.Read(table);
    }

private:
    MemoryRecords memoryRecords;
};

}  // namespace engine
