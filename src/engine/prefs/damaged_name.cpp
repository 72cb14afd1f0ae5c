/*
 * Appends a local timestamp to a name; if the local time cannot be obtained, the all-zero text
 * stands in for it.
 */
#include "engine/prefs/damaged_name.hpp"

#include <ctime>

namespace engine {

std::string DamagedName(const std::string& name) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    char text[32] = "00000000-000000";
    if (localtime_r(&now, &local) != nullptr)
        std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return name + ".damaged-" + text;
}

}  // namespace engine
