#pragma once
#include "engine/prefs/key_value_store.hpp"
#include "engine/prefs/prefs_mirror.hpp"

namespace engine {

/// A store that lives only as long as the program: for tests, and for runs where no file
/// can be opened. CommitFrame has nothing to make durable.
class MemoryStore final : public KeyValueStore {
public:
    int GetInt(std::string_view key) const override { return mirror.GetInt(key); }
    std::string GetString(std::string_view key) const override { return mirror.GetString(key); }
    bool HasKey(std::string_view key) const override { return mirror.HasKey(key); }
    void SetInt(std::string_view key, int value) override;
    void SetString(std::string_view key, std::string_view value) override;
    bool AppendRow(std::string_view table, TableRow row) override;
    void RemoveRows(std::string_view table, const std::vector<RowId>& ids) override;
    void CommitFrame() override;

    /// Commits that carried at least one changed value: lets tests see which frames wrote.
    int CommitCount() const { return commitCount; }

private:
    PrefsMirror mirror;
    bool changedSinceCommit = false;
    int commitCount = 0;
};

}  // namespace engine
