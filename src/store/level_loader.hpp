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

/// The order of level files: by the number in their names ("2.txt" before "10.txt", "level7"
/// beside "level07"), names without a number last, and by name where the numbers are equal.
bool LevelFileOrder(const std::string& a, const std::string& b);

/// The level files of a folder: its regular *.txt files in LevelFileOrder. Fails when the
/// folder is missing or holds none.
LevelResult<std::vector<std::filesystem::path>> ListLevelFiles(const std::filesystem::path& folder);

/// Reads and checks one level file; its name is the file name without extension.
/// Errors and log lines name the file.
LevelResult<LevelInfo> LoadLevelFile(const std::filesystem::path& file,
                                     const CreateMap::LogSink& log);

/// A level file left out, and why.
struct SkippedLevel {
    std::filesystem::path file;
    std::string reason;  ///< names the file
};

/// The playable levels of a folder, in the order of their files, and the files left out.
struct LoadedLevels {
    std::vector<LevelInfo> levels;
    std::vector<std::filesystem::path> files;  ///< the file of each level
    std::vector<SkippedLevel> skipped;
};

/// Every playable level of a folder, in LevelFileOrder; a file that cannot be read or played
/// is left out. Fails when the folder is missing or holds no playable level.
LevelResult<LoadedLevels> LoadLevels(const std::filesystem::path& folder,
                                     const CreateMap::LogSink& log);

/// A level file's name and its whole text, as a front end without files holds them.
struct LevelFileText {
    std::filesystem::path file;
    std::string text;
};

/// The same for level texts read elsewhere (the page's, packed in its program): every
/// playable one, in LevelFileOrder of their names. Fails, naming `source`, when none can
/// be played.
LevelResult<LoadedLevels> LoadLevelTexts(std::vector<LevelFileText> texts,
                                         const std::string& source, const CreateMap::LogSink& log);
