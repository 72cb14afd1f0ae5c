#pragma once
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

/// One stored value: an integer key holds an int, a text key a string.
using PrefsValue = std::variant<int, std::string>;

/// The in-memory copy of a store's keys; every read is served from it.
class PrefsMirror {
public:
    /// 0 when the key is missing or holds text.
    int GetInt(std::string_view key) const;
    /// "" when the key is missing or holds an integer.
    std::string GetString(std::string_view key) const;
    bool HasKey(std::string_view key) const { return Find(key) != nullptr; }
    /// The stored value, or nullptr when the key is missing.
    const PrefsValue* Find(std::string_view key) const;
    /// Stores `value` under `key`; false when the key already held exactly this value.
    bool Set(std::string_view key, PrefsValue value);

    using Values = std::map<std::string, PrefsValue, std::less<>>;
    /// Every key and its value, in key order.
    const Values& All() const { return values; }

    /// The line that says `key` of the store `where` holds text where a number is read, the
    /// first time it is read so; nothing for a number, a missing key or a key already named.
    /// Only an edited file puts text there, and it reads as 0.
    std::optional<std::string> TextReadAsNumber(std::string_view key, std::string_view where) const;

private:
    Values values;
    mutable std::set<std::string, std::less<>> textReadAsNumber;  // keys already named
};

}  // namespace engine
