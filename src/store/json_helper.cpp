#include "store/json_helper.hpp"

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/prefs/stored_text.hpp"

namespace {

// Ordered, so that a Level's members come out in declaration order.
using Json = nlohmann::ordered_json;

// A negative indent makes the library write everything on one line without spaces.
constexpr int kCompact = -1;
constexpr int kPrettyIndent = 4;

Json ElementToJson(BoxColor color) {
    return static_cast<int32_t>(color);
}
Json ElementToJson(int32_t value) {
    return value;
}
Json ElementToJson(const std::string& text) {
    return text;
}
Json ElementToJson(const Level& level) {
    // The insertion order below is the order in the text: id, then state.
    Json object = Json::object();
    object["id"] = level.id;
    object["state"] = static_cast<int32_t>(level.state);
    return object;
}

template <class T>
Json WrapperToJson(const JsonHelper::Wrapper<T>& wrapper) {
    // Starting from an explicit array makes an empty list come out as {"Items":[]}; a default
    // value would be written as null, which FromJson rejects.
    Json items = Json::array();
    for (const T& element : wrapper.Items)
        items.push_back(ElementToJson(element));
    Json object = Json::object();
    object["Items"] = std::move(items);
    return object;
}

// Texts in the lists are our own ASCII, but a stray byte must not throw out of the writer.
std::string Dump(const Json& json, int indent) {
    // With the replace handler, invalid UTF-8 becomes the Unicode replacement character; the
    // library's default handler throws instead.
    return json.dump(indent, ' ', false, Json::error_handler_t::replace);
}

std::optional<int32_t> ReadInt32(const Json& value) {
    // Must come before the signed test, which is also true for unsigned numbers. There
    // 18446744073709551615 would convert to -1 and be accepted; here it exceeds the int32_t
    // maximum and is refused.
    if (value.is_number_unsigned()) {
        const auto number = value.get<uint64_t>();
        if (number > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return {};
        return static_cast<int32_t>(number);
    }
    // Parsed negative numbers arrive here, as the parser stores non-negative integers as unsigned.
    if (value.is_number_integer()) {
        const auto number = value.get<int64_t>();
        if (number < std::numeric_limits<int32_t>::min() ||
            number > std::numeric_limits<int32_t>::max()) {
            return {};
        }
        return static_cast<int32_t>(number);
    }
    // Fractions, 1.0 included, end here, as do texts, booleans and integers too large for 64 bits,
    // which the parser turns into floating point.
    return {};
}

// Declared without a general body, so each element type needs its own specialisation below.
template <class T>
std::optional<T> ReadElement(const Json& value);

template <>
std::optional<int32_t> ReadElement<int32_t>(const Json& value) {
    return ReadInt32(value);
}

template <>
std::optional<BoxColor> ReadElement<BoxColor>(const Json& value) {
    const std::optional<int32_t> number = ReadInt32(value);
    // The number is checked before the cast, so a list that was read holds known colours only.
    if (!number || !IsBoxColor(*number)) return {};
    return static_cast<BoxColor>(*number);
}

template <>
std::optional<std::string> ReadElement<std::string>(const Json& value) {
    if (!value.is_string()) return {};
    return value.get_ref<const std::string&>();
}

// Both members are required and further ones are ignored. Any int32_t is accepted as id, but a
// state other than 0 or 1 refuses the entry.
template <>
std::optional<Level> ReadElement<Level>(const Json& value) {
    if (!value.is_object()) return {};
    const auto id = value.find("id");
    const auto state = value.find("state");
    if (id == value.end() || state == value.end()) return {};
    const std::optional<int32_t> idNumber = ReadInt32(*id);
    const std::optional<int32_t> stateNumber = ReadInt32(*state);
    if (!idNumber || !stateNumber) return {};
    if (*stateNumber != static_cast<int32_t>(Level::State::Lock) &&
        *stateNumber != static_cast<int32_t>(Level::State::UnLock)) {
        return {};
    }
    return Level{*idNumber, static_cast<Level::State>(*stateNumber)};
}

}  // namespace

template <class T>
std::string JsonHelper::ToJson(const std::vector<T>& list) {
    return ToJson(list, false);
}

template <class T>
std::string JsonHelper::ToJson(const std::vector<T>& list, bool prettyPrint) {
    const Wrapper<T> wrapper{list};
    return Dump(WrapperToJson(wrapper), prettyPrint ? kPrettyIndent : kCompact);
}

template <class T>
std::optional<std::vector<T>> JsonHelper::FromJson(std::string_view json) {
    // Stored lists nest three levels; deeper text is refused before a tree is built for it.
    if (engine::JsonNestingProblem(json)) return {};
    const Json root = Json::parse(json.begin(), json.end(), nullptr, false);
    if (root.is_discarded() || !root.is_object()) return {};
    const auto items = root.find("Items");
    if (items == root.end() || !items->is_array()) return {};
    Wrapper<T> wrapper;
    wrapper.Items.reserve(items->size());
    for (const Json& value : *items) {
        std::optional<T> element = ReadElement<T>(value);
        if (!element) return {};
        wrapper.Items.push_back(std::move(*element));
    }
    return std::move(wrapper.Items);
}

// These must match the extern declarations in the header. A new element type needs an
// ElementToJson overload, a ReadElement specialisation and an entry in both places.
template std::string JsonHelper::ToJson(const std::vector<BoxColor>&);
template std::string JsonHelper::ToJson(const std::vector<int32_t>&);
template std::string JsonHelper::ToJson(const std::vector<std::string>&);
template std::string JsonHelper::ToJson(const std::vector<Level>&);
template std::string JsonHelper::ToJson(const std::vector<BoxColor>&, bool);
template std::string JsonHelper::ToJson(const std::vector<int32_t>&, bool);
template std::string JsonHelper::ToJson(const std::vector<std::string>&, bool);
template std::string JsonHelper::ToJson(const std::vector<Level>&, bool);
template std::optional<std::vector<BoxColor>> JsonHelper::FromJson<BoxColor>(std::string_view);
template std::optional<std::vector<int32_t>> JsonHelper::FromJson<int32_t>(std::string_view);
template std::optional<std::vector<std::string>> JsonHelper::FromJson<std::string>(
    std::string_view);
template std::optional<std::vector<Level>> JsonHelper::FromJson<Level>(std::string_view);
