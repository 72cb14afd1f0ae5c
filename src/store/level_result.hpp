#pragma once
#include <optional>
#include <string>
#include <utility>

/// Why a level text or level folder could not be read.
struct LevelError {
    std::string message;
};

/// Either a value or the message saying why it could not be made.
template <class T>
class LevelResult {
public:
    LevelResult(T value) : value(std::move(value)) {}
    LevelResult(LevelError failure) : error(std::move(failure.message)) {}

    bool Ok() const { return value.has_value(); }
    /// Only when Ok().
    const T& Value() const& { return *value; }
    T&& Value() && { return std::move(*value); }
    /// Empty when Ok().
    const std::string& Error() const { return error; }

private:
    std::optional<T> value;
    std::string error;
};
