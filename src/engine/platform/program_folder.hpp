#pragma once
#include <filesystem>

namespace engine {

/// The folder of the running program's executable, symbolic links resolved; empty when the
/// system cannot tell.
std::filesystem::path ProgramFolder();

}  // namespace engine
