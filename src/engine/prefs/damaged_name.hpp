#pragma once
#include <string>

namespace engine {

/// The name a damaged save is kept under: `name` + ".damaged-YYYYMMDD-HHMMSS" in local time.
std::string DamagedName(const std::string& name);

}  // namespace engine
