#pragma once
#include "engine/prefs/snapshot_store.hpp"

namespace engine::web {

/// A snapshot slot in the page's localStorage under one key; a damaged text is kept under
/// `<key>.damaged-<YYYYMMDD-HHMMSS>`.
class LocalStorageSlot final : public SnapshotSlot {
public:
    explicit LocalStorageSlot(std::string key) : key_(std::move(key)) {}

    std::optional<std::string> Read() const override;
    bool Write(const std::string& text, std::string& failure) override;
    std::string KeepAside(const std::string& text) override;
    std::string Name() const override { return "localStorage item " + key_; }

private:
    std::string key_;
};

}  // namespace engine::web
