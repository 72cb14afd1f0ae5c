#include "store/level_loader.hpp"

#include <algorithm>
#include <cstddef>
#include <system_error>
#include <utility>

#include "engine/platform/small_file.hpp"
#include "playfield/game_types.hpp"
#include "playfield/shapes.hpp"

namespace fs = std::filesystem;

namespace {

// A row line of the level text sits right below the header and the mission line (lines
// counted from 1 as editors show them).
constexpr std::size_t kFirstRowLine = 3;
constexpr std::size_t kMissionValues = 4;
// A level text is about a kilobyte; anything near this is not a level.
constexpr std::uintmax_t kMaxLevelFileBytes = 1 << 20;
// A colour mission's kind is its colour plus this.
constexpr int kColourMissionOffset = 10;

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

// The number in a level file's name, without its leading zeros ("level07.txt": "7"); empty for
// a name without digits.
std::string_view LevelNumberOf(std::string_view name) {
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    const auto first = std::find_if(name.begin(), name.end(), isDigit);
    const auto end = std::find_if_not(first, name.end(), isDigit);
    auto start = first;
    while (start != end && *start == '0' && start + 1 != end)
        ++start;
    return name.substr(static_cast<std::size_t>(start - name.begin()),
                       static_cast<std::size_t>(end - start));
}

// The cells some shape takes as it enters the board: a box there ends the game at a spawn.
bool IsSpawnCell(Location at) {
    for (int type = 0; type < kPieceTypeCount; ++type) {
        for (const Location& offset : BoardCells(static_cast<PieceType>(type))) {
            if (Location(kSpawnPoint.x + offset.x, kSpawnPoint.y + offset.y) == at) return true;
        }
    }
    return false;
}

// A board the game can start on: the top row is free (a box there is a loss at the first
// tick, before any piece shows) and so is every cell where a piece enters.
std::optional<std::string> CheckPlayableBoard(const LevelInfo& level) {
    for (std::size_t r = 0; r < level.rows.size(); ++r) {
        const int y = kBoardHeight - 1 - static_cast<int>(r);
        for (std::size_t x = 0; x < level.rows[r].cells.size(); ++x) {
            if (level.rows[r].cells[x] == BoxColor::Space) continue;
            const std::string where = RowName(r) + ", cell " + std::to_string(x + 1) + ": ";
            if (r == 0) return where + "a box in the top row loses the game at its first step";
            if (IsSpawnCell({static_cast<int>(x), y}))
                return where + "a box where new pieces enter loses the game at the first piece";
        }
    }
    return std::nullopt;
}

// Pieces come in the colours Blue1 to Yellow only: a grey mission counts the boxes the board
// starts with. The second mission counts the first one's kind too.
std::optional<std::string> CheckColourMission(const LevelInfo& level) {
    const int kind = static_cast<int>(level.misson1.type);
    const int colour = kind - kColourMissionOffset;
    if (kind < static_cast<int>(MissonType::Blue1) ||
        (colour >= kFirstPieceColor && colour < kPieceColorsEnd))
        return std::nullopt;
    int64_t needed = level.misson1.number;
    if (level.misson2.type != MissonType::None) needed += level.misson2.number;
    int64_t onBoard = 0;
    for (const Row& row : level.rows)
        onBoard += std::count(row.cells.begin(), row.cells.end(), static_cast<BoxColor>(colour));
    if (onBoard >= needed) return std::nullopt;
    // Of the mission colours only grey is never drawn.
    return "the missions ask for " + std::to_string(needed) +
           " grey boxes; no piece is grey and the board holds " + std::to_string(onBoard);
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
    if (level.misson1.type == MissonType::None) return "the first mission has type None (0)";
    // A first mission of 0 is done before play starts: every step would post a win.
    if (level.misson1.number < 1) return "the first mission number must be 1 or more";
    if (auto problem = CheckMission(level.misson2, "second")) return problem;
    if (auto problem = CheckPlayableBoard(level)) return problem;
    return CheckColourMission(level);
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
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        const fs::path& path = it->path();
        std::error_code typeError;
        if (path.extension() == ".txt" && it->is_regular_file(typeError)) files.push_back(path);
    }
    if (ec) return LevelError{InFile(folder, "cannot be listed: " + ec.message())};
    if (files.empty()) return LevelError{InFile(folder, "holds no level files (*.txt)")};
    std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) {
        return LevelFileOrder(a.filename().string(), b.filename().string());
    });
    return files;
}

namespace {

// Reads and checks the text of `file`; errors and log lines name the file.
LevelResult<LevelInfo> LoadLevelText(const fs::path& file, std::string_view text,
                                     const CreateMap::LogSink& log) {
    const CreateMap::LogSink fileLog = [&](std::string message) {
        if (log) log(InFile(file, message));
    };
    LevelResult<LevelInfo> level = ReadLevel(text, file.stem().string(), fileLog);
    if (!level.Ok()) return LevelError{InFile(file, level.Error())};
    if (auto problem = CheckLevel(level.Value())) return LevelError{InFile(file, *problem)};
    return level;
}

// Keeps a playable level, or the file and why it is left out.
void Keep(LoadedLevels& loaded, const fs::path& file, LevelResult<LevelInfo> level) {
    if (!level.Ok()) {
        loaded.skipped.push_back({file, level.Error()});
        return;
    }
    loaded.levels.push_back(std::move(level).Value());
    loaded.files.push_back(file);
}

LevelResult<LoadedLevels> AnyPlayable(LoadedLevels loaded, const fs::path& source) {
    if (loaded.levels.empty()) {
        return LevelError{InFile(source, "holds no playable level; the first file says: " +
                                             loaded.skipped.front().reason)};
    }
    return loaded;
}

}  // namespace

LevelResult<LevelInfo> LoadLevelFile(const fs::path& file, const CreateMap::LogSink& log) {
    LevelResult<std::string> text = ReadTextFile(file);
    if (!text.Ok()) return LevelError{text.Error()};
    return LoadLevelText(file, text.Value(), log);
}

bool LevelFileOrder(const std::string& a, const std::string& b) {
    const std::string_view numberA = LevelNumberOf(a);
    const std::string_view numberB = LevelNumberOf(b);
    if (numberA.empty() != numberB.empty()) return !numberA.empty();
    if (numberA.size() != numberB.size()) return numberA.size() < numberB.size();
    if (numberA != numberB) return numberA < numberB;
    return a < b;
}

LevelResult<LoadedLevels> LoadLevels(const fs::path& folder, const CreateMap::LogSink& log) {
    LevelResult<std::vector<fs::path>> files = ListLevelFiles(folder);
    if (!files.Ok()) return LevelError{files.Error()};
    LoadedLevels loaded;
    for (const fs::path& file : files.Value())
        Keep(loaded, file, LoadLevelFile(file, log));
    return AnyPlayable(std::move(loaded), folder);
}

LevelResult<LoadedLevels> LoadLevelTexts(std::vector<LevelFileText> texts,
                                         const std::string& source, const CreateMap::LogSink& log) {
    if (texts.empty()) return LevelError{InFile(source, "holds no level files (*.txt)")};
    std::sort(texts.begin(), texts.end(), [](const LevelFileText& a, const LevelFileText& b) {
        return LevelFileOrder(a.file.filename().string(), b.file.filename().string());
    });
    LoadedLevels loaded;
    for (const LevelFileText& level : texts)
        Keep(loaded, level.file, LoadLevelText(level.file, level.text, log));
    return AnyPlayable(std::move(loaded), source);
}
