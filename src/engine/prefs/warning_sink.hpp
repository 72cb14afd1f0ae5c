#pragma once
#include <functional>
#include <string>

namespace engine {

/// Receives one line for each problem a store recovered from (a damaged file, a failed commit).
using WarningSink = std::function<void(const std::string&)>;

/// The sink used when none is given: the line on standard error.
void WarnToStderr(const std::string& line);

}  // namespace engine
