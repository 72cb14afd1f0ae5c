/*
 * Reads Linux's /proc/self/exe link and drops the file name; a failed read gives an empty path.
 */
#include "engine/platform/program_folder.hpp"

#include <system_error>

namespace engine {

std::filesystem::path ProgramFolder() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return {};
    return program.parent_path();
}

}  // namespace engine
