// The store's JSON readers: any text reads as a list or as nothing, never throws, and a list
// that was read is written back to a text that reads as the same list, in one stable form.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.hpp"
#include "store/json_helper.hpp"

namespace {

template <class T>
const char* TypeName() {
    if constexpr (std::is_same_v<T, BoxColor>) return "BoxColor";
    if constexpr (std::is_same_v<T, int32_t>) return "int32";
    if constexpr (std::is_same_v<T, std::string>) return "text";
    return "Level";
}

template <class T>
void Check(bool holds, const char* what) {
    if (!holds) fuzz::Fail(std::string(TypeName<T>()) + " list: " + what);
}

template <class T>
std::optional<std::vector<T>> RoundTrip(std::string_view text) {
    std::optional<std::vector<T>> items = JsonHelper::FromJson<T>(text);
    if (!items) return items;
    const std::string compact = JsonHelper::ToJson(*items);
    const std::optional<std::vector<T>> again = JsonHelper::FromJson<T>(compact);
    Check<T>(again && *again == *items, "reads back from its compact text");
    Check<T>(JsonHelper::ToJson(*again) == compact, "writes one compact text");
    Check<T>(compact.rfind("{\"Items\":[", 0) == 0, "text starts with Items");
    if constexpr (!std::is_same_v<T, std::string>) {
        Check<T>(compact.find_first_of(" \t\r\n") == std::string::npos,
                 "compact text holds no whitespace");
    }
    const std::optional<std::vector<T>> pretty =
        JsonHelper::FromJson<T>(JsonHelper::ToJson(*items, true));
    Check<T>(pretty && *pretty == *items, "reads back from its indented text");
    return items;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = fuzz::Text(data, size);
    RoundTrip<BoxColor>(text);
    RoundTrip<int32_t>(text);
    RoundTrip<Level>(text);
    // The board is a list of column texts, each a list of colours.
    if (const auto columns = RoundTrip<std::string>(text)) {
        for (const std::string& column : *columns)
            RoundTrip<BoxColor>(column);
    }
    return 0;
}
