/*
 * Passes each warning line unchanged to the engine log.
 */
#include "engine/prefs/warning_sink.hpp"

#include "engine/platform/log.hpp"

namespace engine {

void WarnToStderr(const std::string& line) {
    Log().Warning(line);
}

}  // namespace engine
