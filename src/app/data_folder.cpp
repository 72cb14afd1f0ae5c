/*
 * Locates the levels and settings in folders relative to the program. A path given by the user is
 * returned without a look at the disk, so a wrong one shows up only on loading.
 */
#include "app/data_folder.hpp"

#include <system_error>

namespace fs = std::filesystem;

std::vector<fs::path> DataFolderCandidates(const fs::path& programFolder) {
    if (programFolder.empty()) return {};
    return {(programFolder / BOXFALL_DATA_FROM_PROGRAM).lexically_normal(), programFolder / "data"};
}

DataPath FindData(const std::string& given, DataItem item,
                  const std::vector<fs::path>& candidates) {
    if (!given.empty()) return {given, {}};
    for (const fs::path& folder : candidates) {
        std::error_code error;
        // With the error code, a folder that cannot be examined counts as not holding the item
        // instead of throwing.
        if (fs::exists(folder / item.name, error)) return {(folder / item.name).string(), {}};
    }
    std::string error = std::string("cannot find the game's ") + item.name + ": looked in ";
    if (candidates.empty()) error += "no folder, as the program's own folder is unknown";
    for (size_t i = 0; i < candidates.size(); ++i) {
        // Three folders read as "A, B and C", two as "A and B".
        if (i > 0) error += i + 1 == candidates.size() ? " and " : ", ";
        error += candidates[i].string();
    }
    return {{}, error + "; name it with " + item.option};
}
