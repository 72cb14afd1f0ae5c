#include "engine/prefs/prefs_mirror.hpp"

#include <utility>

namespace engine {

int PrefsMirror::GetInt(std::string_view key) const {
    const PrefsValue* value = Find(key);
    const int* number = value != nullptr ? std::get_if<int>(value) : nullptr;
    return number != nullptr ? *number : 0;
}

std::string PrefsMirror::GetString(std::string_view key) const {
    const PrefsValue* value = Find(key);
    const std::string* text = value != nullptr ? std::get_if<std::string>(value) : nullptr;
    return text != nullptr ? *text : std::string();
}

const PrefsValue* PrefsMirror::Find(std::string_view key) const {
    const auto found = values.find(key);
    return found != values.end() ? &found->second : nullptr;
}

bool PrefsMirror::Set(std::string_view key, PrefsValue value) {
    const auto found = values.find(key);
    if (found == values.end()) {
        values.emplace(std::string(key), std::move(value));
        return true;
    }
    if (found->second == value) return false;
    found->second = std::move(value);
    return true;
}

}  // namespace engine
