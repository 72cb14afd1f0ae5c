#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/prefs/commit_retry.hpp"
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
    /// Replaces the text in one step; false when it was not stored, with why in `failure`, in
    /// words for the player ("the browser's storage is full").
    virtual bool Write(const std::string& text, std::string& failure) = 0;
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
    /// Reads the slot. A text that is not a store's object (or nests deeper than stored JSON
    /// may) is kept aside, whole or, when that does not fit, as its first and last kilobytes;
    /// a fresh store starts (in memory only when not even that can be kept). Values that are
    /// not 32-bit integers or texts are clamped or read as missing; text that is not UTF-8 is
    /// repaired. Each recovery is one line to `warn`. With a `notSaving` reason the slot is
    /// only read: nothing is written to it or beside it, and NotSavingReason gives the reason.
    explicit SnapshotStore(std::unique_ptr<SnapshotSlot> slot, WarningSink warn = {},
                           std::string notSaving = {});

    /// 0 also for a key holding text, which is reported once per key: the slot was edited.
    int GetInt(std::string_view key) const override;
    std::string GetString(std::string_view key) const override { return mirror.GetString(key); }
    bool HasKey(std::string_view key) const override { return mirror.HasKey(key); }
    void SetInt(std::string_view key, int value) override;
    void SetString(std::string_view key, std::string_view value) override;
    /// Stored rows that do not fit the table are left out, with one line to `warn`; a stored
    /// table nested deeper than stored JSON may is kept aside and the table starts empty.
    void DefineTable(const TableDefinition& table) override;
    bool AppendRow(std::string_view table, TableRow row) override;
    void RemoveRows(std::string_view table, const std::vector<RowId>& ids) override;
    /// Writes the snapshot when a value changed since the last commit. A failed write is
    /// logged (once until one succeeds again), shows in NotSavingReason and is tried again
    /// after a growing number of frames (CommitRetry).
    void CommitFrame() override;
    std::string NotSavingReason() const override;

    /// False when the slot is not written (only read, or its damaged text could not be kept).
    bool IsPersistent() const { return persistent; }
    bool HasPendingWrites() const override { return changed; }

private:
    void Load(std::string text);
    /// Keeps a damaged `text` beside the slot, whole or as its ends; the name, or "".
    std::string KeepAside(const std::string& text);
    /// Keeps a stored table that cannot be read aside, and starts it empty.
    void SetAsideTable(const TableDefinition& table, const std::string& problem);
    std::string Snapshot() const;

    std::unique_ptr<SnapshotSlot> slot;
    WarningSink warn;
    std::string notSaving;
    PrefsMirror mirror;
    bool persistent = true;
    bool changed = false;
    CommitRetry retry;
    std::string lastFailure;
};

/// What is kept of a damaged text too large to keep whole: a line with its size, its first
/// and its last `ends` bytes (cut at whole UTF-8 characters). The text itself when it is short.
std::string DamagedExcerpt(const std::string& text, size_t ends);

}  // namespace engine
