#include "engine/prefs/memory_store.hpp"

#include <string>

namespace engine {

void MemoryStore::SetInt(std::string_view key, int value) {
    if (mirror.Set(key, value)) changedSinceCommit = true;
}

void MemoryStore::SetString(std::string_view key, std::string_view value) {
    if (mirror.Set(key, std::string(value))) changedSinceCommit = true;
}

bool MemoryStore::AppendRow(std::string_view table, TableRow row) {
    if (!KeyValueStore::AppendRow(table, std::move(row))) return false;
    changedSinceCommit = true;
    return true;
}

void MemoryStore::RemoveRows(std::string_view table, const std::vector<RowId>& ids) {
    if (ids.empty()) return;
    KeyValueStore::RemoveRows(table, ids);
    changedSinceCommit = true;
}

void MemoryStore::CommitFrame() {
    if (!changedSinceCommit) return;
    changedSinceCommit = false;
    ++commitCount;
}

}  // namespace engine
