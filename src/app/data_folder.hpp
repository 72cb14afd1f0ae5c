#pragma once
#include <filesystem>
#include <string>
#include <vector>

/// The folders that may hold the game's own data (levels/ and settings.json), in the order
/// they are tried: the installed folder beside the program (../share/boxfall from bin/), then
/// the data/ folder of a build tree. Both are relative to the program: no source path.
std::vector<std::filesystem::path> DataFolderCandidates(const std::filesystem::path& programFolder);

/// One piece of the game's data.
struct DataItem {
    const char* name;    ///< its name in a data folder
    const char* option;  ///< the option that names it instead
};
inline constexpr DataItem kLevelsItem{"levels", "--levels DIR"};
inline constexpr DataItem kSettingsItem{"settings.json", "--settings FILE"};

struct DataPath {
    std::string path;
    std::string error;  ///< names every folder that was tried; empty when found
};

/// `given` when the command line names it, else the item in the first candidate folder that
/// holds it.
DataPath FindData(const std::string& given, DataItem item,
                  const std::vector<std::filesystem::path>& candidates);
