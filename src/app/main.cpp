#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "app/bot_games.hpp"
#include "app/game_app.hpp"
#include "app/level_tool.hpp"
#include "app/options.hpp"
#include "app/replay_files.hpp"
#include "app/replay_runs.hpp"
#include "app/script_driver.hpp"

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
        return 1;
    }
    ScriptDriver driver(built.app, options.dt, std::cout);
    if (options.script.empty() || options.script == "-") {
        return driver.Run(std::cin, "stdin", std::cerr);
    }
    std::ifstream file(options.script);
    if (!file) {
        std::cerr << "boxfall: cannot read the script " << options.script << '\n';
        return 1;
    }
    return driver.Run(file, options.script, std::cerr);
}

}  // namespace

int main(int argc, char** argv) {
    const ParsedOptions parsed = ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        std::cerr << "boxfall: " << parsed.error << "\n" << UsageText();
        return 2;
    }
    const Options& options = parsed.options;
    if (options.help) {
        std::cout << UsageText();
        return 0;
    }
    if (options.checkLevelsMode) return RunCheckLevels(options.checkLevels, std::cout);
    if (options.listReplays) return RunListReplays(options, std::cout, std::cerr);
    if (options.exportReplay) return RunExportReplay(options, std::cout, std::cerr);
    if (!options.importFile.empty()) return RunImportReplay(options, std::cout, std::cerr);
    if (options.headless) return RunHeadless(options);
#if BOXFALL_HAVE_SDL
    return RunDesktop(options);
#else
    std::cerr << "boxfall: this build has no window; run it with --headless --script FILE\n";
    return 1;
#endif
}
