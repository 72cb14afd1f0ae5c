/*
 * Looks up and changes typed values in one ordered map. The getters go through Find and fall back
 * to their default both for a missing key and for a value of the other kind, without converting
 * between them.
 */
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
    // Variants compare by kind as well as content, so replacing the integer 1 with the text "1"
    // counts as a change.
    if (found->second == value) return false;
    found->second = std::move(value);
    return true;
}

std::optional<std::string> PrefsMirror::TextReadAsNumber(std::string_view key,
                                                         std::string_view where) const {
    const PrefsValue* value = Find(key);
    if (value == nullptr || !std::holds_alternative<std::string>(*value)) return std::nullopt;
    // The insertion fails for a key already in the set, which limits the message to one per key;
    // the set is mutable because reads are const.
    if (!textReadAsNumber.emplace(key).second) return std::nullopt;
    return "prefs: key \"" + std::string(key) + "\" in " + std::string(where) +
           " holds text where a number belongs; it reads as 0";
}

}  // namespace engine
