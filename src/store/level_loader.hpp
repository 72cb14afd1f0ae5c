#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/create_map.hpp"
#include "store/level_info.hpp"
#include "store/level_result.hpp"

/// Makes a definition from GetMission's four integers and GetMap's rows: text row i
/// becomes rows[i], so the first row line is the board's top row. Nothing is checked.
LevelInfo MakeLevelInfo(std::string levelName, const std::vector<int>& missions,
                        const std::vector<std::vector<int>>& map);

/// Reads one level text into a definition; unreadable cells go to `log`. Fails only on
/// malformed text; CheckLevel says whether the result can be played.
LevelResult<LevelInfo> ReadLevel(std::string_view text, std::string levelName,
                                 const CreateMap::LogSink& log);

/// The first reason a definition cannot be played (board size, colours, missions), or
/// nothing when it is complete.
std::optional<std::string> CheckLevel(const LevelInfo& level);

/// The whole content of a level file, bytes unchanged; fails for a path that is not a regular
/// file or a file too large to be a level.
LevelResult<std::string> ReadTextFile(const std::filesystem::path& file);

/// The level files of a folder: its regular *.txt files in file-name order. Fails when
/// the folder is missing or holds none.
LevelResult<std::vector<std::filesystem::path>> ListLevelFiles(const std::filesystem::path& folder);

/// Reads and checks one level file; its name is the file name without extension.
/// Errors and log lines name the file.
LevelResult<LevelInfo> LoadLevelFile(const std::filesystem::path& file,
                                     const CreateMap::LogSink& log);

/// Every level of a folder in file-name order; stops at the first file that cannot be
/// read or played.
LevelResult<std::vector<LevelInfo>> LoadLevels(const std::filesystem::path& folder,
                                               const CreateMap::LogSink& log);
