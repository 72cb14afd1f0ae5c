#include "app/level_validation.hpp"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/bot_games.hpp"
#include "app/data_folder.hpp"
#include "engine/platform/program_folder.hpp"
#include "store/level_loader.hpp"

namespace {

namespace fs = std::filesystem;

const char* ColourName(int32_t colour) {
    static const char* const kNames[] = {"",       "light blue", "blue",   "green", "orange",
                                         "purple", "red",        "yellow", "",      "grey"};
    return colour >= 0 && colour <= 9 ? kNames[colour] : "";
}

// The level file's own first line, as the reader would cut it, without its "levelNN " part.
std::string Title(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string line;
    std::getline(in, line);
    line = line.size() >= 2 ? line.substr(0, line.size() - 2) : std::string();
    const size_t space = line.find(' ');
    return line.rfind("level", 0) == 0 && space != std::string::npos ? line.substr(space + 1)
                                                                     : line;
}

LevelFigures PlayLevel(const Options& options, const ValidationPlan& plan, int32_t level,
                       const LevelInfo& info) {
    LevelFigures figures;
    figures.level = level;
    figures.first = info.misson1;
    figures.second = info.misson2;
    double pieces = 0.0;
    for (int i = 0; i < plan.seeds; ++i) {
        const uint64_t seed = plan.firstSeed + static_cast<uint64_t>(i);
        const BotGameResult game =
            PlayBotGame(options, GameMode::Level, level, seed, plan.maxPieces);
        ++figures.games;
        if (!game.won) continue;
        if (figures.wins++ == 0) {
            figures.winningSeed = seed;
            figures.winningPieces = game.pieces;
            figures.winningReplay = game.replay;
        }
        pieces += game.pieces;
    }
    if (figures.wins > 0) figures.meanPieces = pieces / figures.wins;
    return figures;
}

std::string FiguresJson(const LevelFigures& f) {
    nlohmann::json line = {
        {"level", f.level},
        {"title", f.title},
        {"missions", MissionText(f.first) + (f.second.type == MissonType::None
                                                 ? std::string()
                                                 : ", then " + MissionText(f.second))},
        {"won", f.wins > 0},
        {"games", f.games},
        {"wins", f.wins},
        {"winRate", f.games > 0 ? static_cast<double>(f.wins) / f.games : 0.0}};
    if (f.wins > 0) {
        line["seed"] = f.winningSeed;
        line["pieces"] = f.winningPieces;
        line["meanPieces"] = f.meanPieces;
    }
    return line.dump();
}

bool WriteFile(const fs::path& path, const std::string& text, std::ostream& err) {
    std::error_code ignored;
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ignored);
    std::ofstream file(path, std::ios::binary);
    file << text;
    if (file.flush()) return true;
    err << "boxfall: cannot write " << path.string() << '\n';
    return false;
}

std::string Fixed(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

}  // namespace

std::string MissionText(const Mission& mission) {
    const std::string n = std::to_string(mission.number);
    const auto type = static_cast<int32_t>(mission.type);
    switch (mission.type) {
        case MissonType::None:
            return "none";
        case MissonType::Score:
            return "Score " + n + " points";
        case MissonType::Line:
            return "Clear " + n + (mission.number == 1 ? " row" : " rows");
        case MissonType::x2:
        case MissonType::x3:
        case MissonType::x4:
            return "Clear " + std::to_string(type - 1) + " rows at once, " + n +
                   (mission.number == 1 ? " time" : " times");
        default:
            return "Clear " + n + " " + ColourName(type - 10) +
                   (mission.number == 1 ? " box" : " boxes");
    }
}

std::string LevelsMarkdown(const std::vector<LevelFigures>& figures, const ValidationPlan& plan) {
    std::ostringstream md;
    md << "# Levels\n\n"
       << "Written by `boxfall --validate-levels data/levels --report docs/levels.md` "
          "(`scripts/validate_levels.sh`); do not edit it by hand.\n\n"
       << "The computer player tried every level with the seeds " << plan.firstSeed << " to "
       << plan.firstSeed + static_cast<uint64_t>(plan.seeds) - 1 << ", each game ending after "
       << plan.maxPieces << " pieces at most. A second mission counts only after the first is "
       << "done, and only events of the first mission's kind.\n\n"
       << "| Level | Name | Missions | Won | First win: seed, pieces | Win rate | Pieces per win "
          "|\n"
       << "|---:|---|---|---|---|---:|---:|\n";
    for (const LevelFigures& f : figures) {
        md << "| " << f.level << " | " << f.title << " | " << MissionText(f.first);
        if (f.second.type != MissonType::None) md << ", then " << MissionText(f.second);
        md << " | " << (f.wins > 0 ? "yes" : "**no**") << " | ";
        if (f.wins > 0) md << f.winningSeed << ", " << f.winningPieces;
        md << " | " << f.wins << "/" << f.games << " | "
           << (f.wins > 0 ? Fixed(f.meanPieces) : std::string("-")) << " |\n";
    }
    return md.str();
}

int RunValidateLevels(const Options& options, std::ostream& out, std::ostream& err) {
    const DataPath folder =
        FindData(options.levelsDir, kLevelsItem, DataFolderCandidates(engine::ProgramFolder()));
    if (!folder.error.empty()) {
        err << "boxfall: " << folder.error << '\n';
        return kExitBadData;
    }
    const auto loaded = LoadLevels(
        folder.path, [&err](const std::string& line) { err << "boxfall: " << line << '\n'; });
    if (!loaded.Ok()) {
        err << "boxfall: " << loaded.Error() << '\n';
        return kExitBadData;
    }
    // A file the game leaves out fails the check, as a level never won does.
    const LoadedLevels& levels = loaded.Value();
    for (const SkippedLevel& skipped : levels.skipped)
        err << "boxfall: " << skipped.reason << '\n';
    Options session = options;
    session.levelsDir = folder.path;
    ValidationPlan plan;
    plan.seeds = options.seeds;
    plan.firstSeed = options.seed.value_or(1);
    if (options.maxPieces > 0) plan.maxPieces = options.maxPieces;
    std::vector<LevelFigures> figures;
    bool allWon = true;
    for (size_t i = 0; i < levels.levels.size(); ++i) {
        LevelFigures level =
            PlayLevel(session, plan, static_cast<int32_t>(i) + 1, levels.levels[i]);
        level.title = Title(levels.files[i]);
        out << FiguresJson(level) << '\n';
        out.flush();
        allWon = allWon && level.wins > 0;
        if (!options.replaysDir.empty() && level.wins > 0) {
            const fs::path name = levels.files[i].stem().string() + ".replay";
            if (!WriteFile(fs::path(options.replaysDir) / name, level.winningReplay, err))
                return kExitBadData;
        }
        figures.push_back(std::move(level));
    }
    if (!options.report.empty() && !WriteFile(options.report, LevelsMarkdown(figures, plan), err))
        return kExitBadData;
    if (!allWon) err << "boxfall: some levels were never won\n";
    if (!levels.skipped.empty()) err << "boxfall: some level files cannot be played\n";
    return allWon && levels.skipped.empty() ? kExitOk : kExitBadData;
}
