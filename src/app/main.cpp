#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "app/bot_games.hpp"
#include "app/challenge_links.hpp"
#include "app/data_folder.hpp"
#include "app/game_app.hpp"
#include "app/level_tool.hpp"
#include "app/level_validation.hpp"
#include "app/options.hpp"
#include "app/replay_files.hpp"
#include "app/replay_runs.hpp"
#include "app/script_driver.hpp"
#include "engine/platform/program_folder.hpp"

#if BOXFALL_HAVE_SDL
#include "app/desktop.hpp"
#endif

namespace {

int RunHeadless(const Options& options) {
    if (options.bot) return RunBotGames(options, std::cout, std::cerr);
    if (!options.replay.empty()) return RunReplayHeadless(options, std::cout, std::cerr);
    GameAppResult built = BuildGameApp(options, true);
    if (!built.error.empty()) {
        std::cerr << "boxfall: " << built.error << '\n';
        return kExitBadData;
    }
    if (const std::string bad = OpenChallengeOption(options, built.app); !bad.empty()) {
        std::cerr << "boxfall: " << bad << '\n';
        return kExitBadData;
    }
    ScriptDriver driver(built.app, options.dt, std::cout);
    return driver.RunSource(options.script.empty() ? "-" : options.script, std::cerr);
}

// Without paths the game's own levels are checked.
int CheckLevels(const Options& options) {
    if (!options.checkLevels.empty()) return RunCheckLevels(options.checkLevels, std::cout);
    const DataPath levels =
        FindData(options.levelsDir, kLevelsItem, DataFolderCandidates(engine::ProgramFolder()));
    if (!levels.error.empty()) {
        std::cerr << "boxfall: " << levels.error << '\n';
        return kExitBadData;
    }
    // The folder goes in as a single path, which RunCheckLevels expands into its level files.
    return RunCheckLevels({levels.path}, std::cout);
}

}  // namespace

int main(int argc, char** argv) {
    // A write past the file-size limit (ulimit -f) then fails like one to a full disk, and the
    // store reports it and goes on, instead of the signal killing the game.
    std::signal(SIGXFSZ, SIG_IGN);
    const ParsedOptions parsed = ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        std::cerr << "boxfall: " << parsed.error << "\n" << UsageText();
        return kExitBadUsage;
    }
    const Options& options = parsed.options;
    if (options.help) {
        std::cout << UsageText();
        return kExitOk;
    }
    if (options.version) {
        std::cout << VersionText();
        return kExitOk;
    }
    if (options.checkLevelsMode) return CheckLevels(options);
    if (!options.challengeLevel.empty()) return RunChallengeLink(options, std::cout, std::cerr);
    if (options.validateLevels) return RunValidateLevels(options, std::cout, std::cerr);
    if (options.listReplays) return RunListReplays(options, std::cout, std::cerr);
    if (options.exportReplay) return RunExportReplay(options, std::cout, std::cerr);
    if (!options.importFile.empty()) return RunImportReplay(options, std::cout, std::cerr);
    if (options.headless) return RunHeadless(options);
#if BOXFALL_HAVE_SDL
    return RunDesktop(options);
#else
    std::cerr << "boxfall: this build has no window; run it with --headless --script FILE\n";
    return kExitBadData;
#endif
}
