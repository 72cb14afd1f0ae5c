#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/prefs/key_value_store.hpp"
#include "engine/prefs/prefs_mirror.hpp"
#include "engine/prefs/warning_sink.hpp"

namespace engine {

/// One named text that a platform keeps across runs (the browser's localStorage item).
class SnapshotSlot {
public:
    virtual ~SnapshotSlot() = default;
    /// The stored text; nothing when the slot was never written.
    virtual std::optional<std::string> Read() const = 0;
    /// Replaces the text in one step; false when it was not stored (storage full, denied).
    virtual bool Write(const std::string& text) = 0;
    /// Keeps `text` under a new name beside the slot; that name, or "" when it cannot.
    virtual std::string KeepAside(const std::string& text) = 0;
    /// How the slot is named in log lines.
    virtual std::string Name() const = 0;
};

/// The store kept as one JSON object in a slot, {"key": value, ...}: a JSON integer for an
/// integer key, a JSON string for a text key; a row table is the text under "Tables." + its
/// name, a JSON list of its rows. CommitFrame writes the whole object in one step, so the
/// slot always holds the end of some whole frame, rows and keys together.
class SnapshotStore final : public KeyValueStore {
public:
    /// Reads the slot. A text that is not a store's object is kept aside and a fresh store
    /// started (in memory only when it cannot be kept); values that are not 32-bit integers
    /// or texts are clamped or read as missing. Each recovery is one line to `warn`.
    explicit SnapshotStore(std::unique_ptr<SnapshotSlot> slot, WarningSink warn = {});

    /// 0 also for a key holding text, which is reported once per key: the slot was edited.
    int GetInt(std::string_view key) const override;
    std::string GetString(std::string_view key) const override { return mirror.GetString(key); }
    bool HasKey(std::string_view key) const override { return mirror.HasKey(key); }
    void SetInt(std::string_view key, int value) override;
    void SetString(std::string_view key, std::string_view value) override;
    /// Stored rows that do not fit the table are left out, with one line to `warn`.
    void DefineTable(const TableDefinition& table) override;
    bool AppendRow(std::string_view table, TableRow row) override;
    /// Writes the snapshot when a value changed since the last commit. A failed write is
    /// logged (once until one succeeds again) and retried every frame.
    void CommitFrame() override;
    std::string NotSavingReason() const override;

    /// False when the slot is not written (its damaged text could not be kept aside).
    bool IsPersistent() const { return persistent; }
    bool HasPendingWrites() const { return changed; }

private:
    void Load(const std::string& text);
    std::string Snapshot() const;

    std::unique_ptr<SnapshotSlot> slot;
    WarningSink warn;
    PrefsMirror mirror;
    bool persistent = true;
    bool changed = false;
    int failedCommits = 0;
};

}  // namespace engine
