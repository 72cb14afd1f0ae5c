#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "playfield/game_types.hpp"
#include "store/level.hpp"

/// Turns a list into the text `{"Items":[...]}` that the key-value store keeps, and back.
/// Element types: BoxColor and int32_t (written as decimal integers), std::string (the board's
/// column texts) and Level (`{"id":..,"state":..}`).
class JsonHelper {
public:
    /// The serialisable form of a list: one member, `Items`.
    template <class T>
    struct Wrapper {
        std::vector<T> Items;
    };

    /// Compact text, no whitespace anywhere.
    template <class T>
    static std::string ToJson(const std::vector<T>& list);
    /// Indented text when `prettyPrint` is true, else the compact text.
    template <class T>
    static std::string ToJson(const std::vector<T>& list, bool prettyPrint);

    /// The `Items` list of the text, or nothing when the text is not an object whose `Items`
    /// member is a list of T: empty or malformed JSON, a missing `Items`, an element of another
    /// kind, an integer outside int32_t, a number that is not a BoxColor or not a Level state.
    /// Never throws.
    template <class T>
    static std::optional<std::vector<T>> FromJson(std::string_view json);
};

// Defined for these element types only.
extern template std::string JsonHelper::ToJson(const std::vector<BoxColor>&);
extern template std::string JsonHelper::ToJson(const std::vector<int32_t>&);
extern template std::string JsonHelper::ToJson(const std::vector<std::string>&);
extern template std::string JsonHelper::ToJson(const std::vector<Level>&);
extern template std::string JsonHelper::ToJson(const std::vector<BoxColor>&, bool);
extern template std::string JsonHelper::ToJson(const std::vector<int32_t>&, bool);
extern template std::string JsonHelper::ToJson(const std::vector<std::string>&, bool);
extern template std::string JsonHelper::ToJson(const std::vector<Level>&, bool);
extern template std::optional<std::vector<BoxColor>> JsonHelper::FromJson<BoxColor>(
    std::string_view);
extern template std::optional<std::vector<int32_t>> JsonHelper::FromJson<int32_t>(std::string_view);
extern template std::optional<std::vector<std::string>> JsonHelper::FromJson<std::string>(
    std::string_view);
extern template std::optional<std::vector<Level>> JsonHelper::FromJson<Level>(std::string_view);
