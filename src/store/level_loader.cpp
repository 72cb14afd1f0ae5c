/*
 * Turns a folder of level texts into checked LevelInfo values. LoadLevels lists the .txt files in
 * name order and hands each to LoadLevelFile, which reads the text, has CreateMap parse it through
 * ReadLevel, and runs CheckLevel on the result. MakeLevelInfo casts numbers to enums unchecked, so
 * a level built without CheckLevel may hold unknown colours or missions. Failures travel back as
 * LevelError values, and the first one ends the load.
 */
#include "store/level_loader.hpp"

#include <algorithm>
#include <cstddef>
#include <system_error>
#include <utility>

#include "engine/platform/small_file.hpp"
#include "playfield/game_types.hpp"

namespace fs = std::filesystem;

namespace {

// A row line of the level text sits right below the header and the mission line (lines
// counted from 1 as editors show them).
constexpr std::size_t kFirstRowLine = 3;
constexpr std::size_t kMissionValues = 4;
// A level text is about a kilobyte; anything near this is not a level.
constexpr std::uintmax_t kMaxLevelFileBytes = 1 << 20;

std::string RowName(std::size_t r) {
    return "board row " + std::to_string(r + 1) + " (line " + std::to_string(r + kFirstRowLine) +
           ")";
}

// Returns the problem as text, or nothing when the mission is acceptable. Type None with number 0
// passes, which the second mission relies on.
std::optional<std::string> CheckMission(const Mission& mission, const char* which) {
    const int type = static_cast<int>(mission.type);
    if (!IsMissonType(type)) {
        return std::string(which) + " mission type " + std::to_string(type) +
               " is not a mission kind";
    }
    if (mission.number < 0) {
        return std::string(which) + " mission number " + std::to_string(mission.number) +
               " is negative";
    }
    return std::nullopt;
}

std::string InFile(const fs::path& file, const std::string& message) {
    return file.string() + ": " + message;
}

}  // namespace

LevelInfo MakeLevelInfo(std::string levelName, const std::vector<int>& missions,
                        const std::vector<std::vector<int>>& map) {
    LevelInfo level;
    level.levelName = std::move(levelName);
    // The values are type, number, type, number: {1, 500, 0, 0} means a Score mission of 500 and
    // no second mission. With fewer than four, both missions stay None, and CheckLevel refuses the
    // level.
    if (missions.size() >= kMissionValues) {
        level.misson1 = {static_cast<MissonType>(missions[0]), missions[1]};
        level.misson2 = {static_cast<MissonType>(missions[2]), missions[3]};
    }
    level.rows.reserve(map.size());
    for (const std::vector<int>& line : map) {
        Row row;
        row.cells.reserve(line.size());
        for (const int cell : line)
            row.cells.push_back(static_cast<BoxColor>(cell));
        level.rows.push_back(std::move(row));
    }
    return level;
}

// Parses without judging the result. A cell field that cannot be read is only logged and leaves
// its row one cell short, which CheckLevel then reports as a wrong cell count.
LevelResult<LevelInfo> ReadLevel(std::string_view text, std::string levelName,
                                 const CreateMap::LogSink& log) {
    LevelResult<std::vector<int>> missions = CreateMap::GetMission(text);
    if (!missions.Ok()) return LevelError{missions.Error()};
    LevelResult<std::vector<std::vector<int>>> map = CreateMap::GetMap(text, log);
    if (!map.Ok()) return LevelError{map.Error()};
    return MakeLevelInfo(std::move(levelName), missions.Value(), map.Value());
}

// Returns the first problem found, going through the row count, each row from the top, then the
// missions. The messages carry no file name; LoadLevelFile adds it.
std::optional<std::string> CheckLevel(const LevelInfo& level) {
    if (level.rows.size() != static_cast<std::size_t>(kBoardHeight)) {
        return "the board has " + std::to_string(level.rows.size()) + " rows; it needs " +
               std::to_string(kBoardHeight);
    }
    for (std::size_t r = 0; r < level.rows.size(); ++r) {
        const std::vector<BoxColor>& cells = level.rows[r].cells;
        if (cells.size() != static_cast<std::size_t>(kBoardWidth)) {
            return RowName(r) + " has " + std::to_string(cells.size()) + " cells; it needs " +
                   std::to_string(kBoardWidth);
        }
        for (std::size_t x = 0; x < cells.size(); ++x) {
            const int value = static_cast<int>(cells[x]);
            if (!IsBoxColor(value)) {
                return RowName(r) + ", cell " + std::to_string(x + 1) + ": " +
                       std::to_string(value) + " is not a box colour";
            }
        }
    }
    if (auto problem = CheckMission(level.misson1, "first")) return problem;
    // CheckMission lets None through, so the first mission needs this extra test. The second may
    // be None.
    if (level.misson1.type == MissonType::None) return "the first mission has type None (0)";
    // A first mission of 0 is done before play starts: every step would post a win.
    if (level.misson1.number < 1) return "the first mission number must be 1 or more";
    if (auto problem = CheckMission(level.misson2, "second")) return problem;
    return std::nullopt;
}

LevelResult<std::string> ReadTextFile(const fs::path& file) {
    engine::SmallFile read = engine::ReadSmallFile(file, kMaxLevelFileBytes);
    if (!read.Ok()) return LevelError{InFile(file, read.error)};
    return std::move(read.text);
}

LevelResult<std::vector<fs::path>> ListLevelFiles(const fs::path& folder) {
    std::error_code ec;
    if (!fs::exists(folder, ec)) return LevelError{InFile(folder, "no such folder")};
    if (!fs::is_directory(folder, ec)) return LevelError{InFile(folder, "not a folder")};
    fs::directory_iterator it(folder, ec);
    if (ec) return LevelError{InFile(folder, "cannot be listed: " + ec.message())};
    std::vector<fs::path> files;
    // increment(ec) reports an error through ec where ++ would throw. A failed step also makes the
    // iterator equal the end, so the loop stops and the test after it tells an error from a
    // finished listing.
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        const fs::path& path = it->path();
        // Kept apart from ec so that an entry whose type cannot be read is skipped instead of
        // failing the whole listing. The extension test is case-sensitive: "A.TXT" is not picked
        // up.
        std::error_code typeError;
        if (path.extension() == ".txt" && it->is_regular_file(typeError)) files.push_back(path);
    }
    if (ec) return LevelError{InFile(folder, "cannot be listed: " + ec.message())};
    if (files.empty()) return LevelError{InFile(folder, "holds no level files (*.txt)")};
    // Directory order is unspecified, so sorting fixes the level order. Names compare as text:
    // "10.txt" comes before "2.txt", while "02.txt" comes before "10.txt".
    std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) {
        return a.filename().string() < b.filename().string();
    });
    return files;
}

LevelResult<LevelInfo> LoadLevelFile(const fs::path& file, const CreateMap::LogSink& log) {
    LevelResult<std::string> text = ReadTextFile(file);
    // This error already names the file, so it is passed on unchanged; the errors further down get
    // the name added.
    if (!text.Ok()) return LevelError{text.Error()};
    const CreateMap::LogSink fileLog = [&](std::string message) {
        // An empty sink is allowed and drops the message; calling it would throw.
        if (log) log(InFile(file, message));
    };
    LevelResult<LevelInfo> level = ReadLevel(text.Value(), file.stem().string(), fileLog);
    if (!level.Ok()) return LevelError{InFile(file, level.Error())};
    if (auto problem = CheckLevel(level.Value())) return LevelError{InFile(file, *problem)};
    return level;
}

// One bad file fails the whole load, with no partial list, because leaving a level out would shift
// the position of all later ones.
LevelResult<std::vector<LevelInfo>> LoadLevels(const fs::path& folder,
                                               const CreateMap::LogSink& log) {
    LevelResult<std::vector<fs::path>> files = ListLevelFiles(folder);
    if (!files.Ok()) return LevelError{files.Error()};
    std::vector<LevelInfo> levels;
    levels.reserve(files.Value().size());
    for (const fs::path& file : files.Value()) {
        LevelResult<LevelInfo> level = LoadLevelFile(file, log);
        if (!level.Ok()) return LevelError{level.Error()};
        levels.push_back(std::move(level).Value());
    }
    return levels;
}
