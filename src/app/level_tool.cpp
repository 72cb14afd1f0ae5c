/*
 * Turns each path into level files and each file into one JSON report, while a single flag gathers
 * whether all were playable. CheckFile takes a file through reading, parsing and CheckLevel, and
 * prints one line whichever way it leaves. A failure is recorded and the run goes on, so one bad
 * file doesn't hide the state of the rest.
 */
#include "app/level_tool.hpp"

#include <filesystem>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "store/create_map.hpp"
#include "store/level_loader.hpp"

namespace fs = std::filesystem;

namespace {

using Json = nlohmann::ordered_json;

// Invalid UTF-8 from a damaged file must not stop the report.
void PrintLine(const Json& line, std::ostream& out) {
    // Indent -1 keeps the whole object on one line.
    out << line.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
}

// Reports one file; returns true when it is a playable level.
bool CheckFile(const fs::path& file, std::ostream& out) {
    Json line;
    line["file"] = file.string();
    LevelResult<std::string> text = ReadTextFile(file);
    if (!text.Ok()) {
        line["error"] = text.Error();
        PrintLine(line, out);
        return false;
    }
    LevelResult<std::vector<int>> missions = CreateMap::GetMission(text.Value());
    Json log = Json::array();
    LevelResult<std::vector<std::vector<int>>> map =
        CreateMap::GetMap(text.Value(), [&](std::string message) { log.push_back(message); });
    // Both parses have run by now; when both failed, only the missions' error is reported.
    if (!missions.Ok() || !map.Ok()) {
        line["error"] = missions.Ok() ? map.Error() : missions.Error();
        PrintLine(line, out);
        return false;
    }
    line["missions"] = missions.Value();
    line["rows"] = map.Value();
    line["log"] = log;
    const std::optional<std::string> problem =
        CheckLevel(MakeLevelInfo(file.stem().string(), missions.Value(), map.Value()));
    // A file that parses but isn't playable keeps its missions, rows and log beside the error.
    if (problem) line["error"] = *problem;
    PrintLine(line, out);
    return !problem;
}

}  // namespace

int RunCheckLevels(const std::vector<std::string>& paths, std::ostream& out) {
    if (paths.empty()) {
        PrintLine(Json{{"error", "no level file or folder given"}}, out);
        return 1;
    }
    bool allPlayable = true;
    for (const std::string& path : paths) {
        std::error_code ec;
        // With an error code, a path that doesn't exist gives false instead of throwing, and goes
        // on to CheckFile like a plain file.
        if (!fs::is_directory(path, ec)) {
            // CheckFile stands left of && so that it still runs after an earlier file has failed.
            allPlayable = CheckFile(path, out) && allPlayable;
            continue;
        }
        LevelResult<std::vector<fs::path>> files = ListLevelFiles(path);
        if (!files.Ok()) {
            PrintLine(Json{{"file", path}, {"error", files.Error()}}, out);
            allPlayable = false;
            continue;
        }
        for (const fs::path& file : files.Value())
            allPlayable = CheckFile(file, out) && allPlayable;
    }
    return allPlayable ? 0 : 1;
}
