#include "engine/backend/web/local_storage_slot.hpp"

#include <cstdlib>
#include <memory>

#include "engine/backend/web/js_bridge.hpp"
#include "engine/prefs/damaged_name.hpp"

namespace engine::web {

std::optional<std::string> LocalStorageSlot::Read() const {
    // The bridge hands over a malloc'd copy, so free is its deleter.
    const std::unique_ptr<char, decltype(&std::free)> text(boxfall_storage_get(key_.c_str()),
                                                           &std::free);
    if (!text) return std::nullopt;
    return std::string(text.get());
}

bool LocalStorageSlot::Write(const std::string& text, std::string& failure) {
    const int stored = boxfall_storage_set(key_.c_str(), text.c_str());
    if (stored == kStorageFull) failure = "the browser's storage is full";
    if (stored == kStorageDenied) failure = "the browser blocks storage";
    return stored == kStored;
}

std::string LocalStorageSlot::KeepAside(const std::string& text) {
    const std::string stem = DamagedName(key_);
    std::string name = stem;
    for (int copy = 2; boxfall_storage_has(name.c_str()) != 0; ++copy)
        name = stem + "-" + std::to_string(copy);
    return boxfall_storage_set(name.c_str(), text.c_str()) == kStored ? name : "";
}

}  // namespace engine::web
