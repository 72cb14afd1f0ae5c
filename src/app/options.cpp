#include "app/options.hpp"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

// Decimal digits only: no sign, no spaces (std::stoull would take " -1" as 2^64 - 1).
std::optional<uint64_t> ParseUnsigned(const std::string& text) {
    uint64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || at != end) return std::nullopt;
    return value;
}

// The whole text a number, as strtod reads one; out of a double's range is no number.
std::optional<double> ParsePositive(const std::string& text) {
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(text.c_str(), &end);
    if (errno == ERANGE || end != text.c_str() + text.size()) return std::nullopt;
    if (std::isfinite(value) && value > 0.0) return value;
    return std::nullopt;
}

// Takes the mode's number, its lower-case word or its capitalised name; the match is exact, so
// "HARD" gives nullopt.
std::optional<GameMode> ParseMode(const std::string& text) {
    if (text == "0" || text == "level" || text == "Level") return GameMode::Level;
    if (text == "1" || text == "hard" || text == "HardMode") return GameMode::HardMode;
    if (text == "2" || text == "classic" || text == "Classic") return GameMode::Classic;
    return std::nullopt;
}

// A whole number from `low` to `high`.
std::optional<uint64_t> ParseCount(const std::string& text, uint64_t low, uint64_t high) {
    // Both bounds are inclusive. Callers cast the result to int, int32_t or int64_t without
    // another check, so `high` must fit the type they cast to.
    const auto value = ParseUnsigned(text);
    if (!value || *value < low || *value > high) return std::nullopt;
    return value;
}

}  // namespace

const char* UsageText() {
    return "usage: boxfall [options]\n"
           "  (no options)            open the game window\n"
           "  --headless --script F   run the game without a window from a script file (- for "
           "stdin)\n"
           "  --check-levels PATH...  check level files or folders and print one JSON line each\n"
           "                          (no PATH: the game's own levels)\n"
           "  --seed N                seed of the piece draws (default: the clock)\n"
           "  --store PATH            saved games file (default: "
           "$XDG_DATA_HOME/boxfall/prefs.sqlite3)\n"
           "  --levels DIR            level folder (default: the game's own levels)\n"
           "  --settings FILE         settings file (default: the game's own settings)\n"
           "  --dt S                  seconds per headless frame (default: 1/60)\n"
           "  --renderer R            auto, software or accelerated (default: auto, the GPU\n"
           "                          when there is one)\n"
           "  --test-ads              a script run shows the visible test advertisements instead\n"
           "                          of the scripted ones (no ads lines then)\n"
           "  --screenshot FILE       write a PNG of the canvas after --after-frames N frames\n"
           "  --after-frames N        frames before the screenshot (default: 1)\n"
           "  --replay FILE           play a replay (headless: exit 0 when it matches)\n"
           "  --list-replays          list the replays kept in the store, one JSON line each\n"
           "  --export-replay N|last [FILE]  write a kept replay's text (default: stdout)\n"
           "  --import-replay FILE    keep a replay file in the store's replay table\n"
           "  --validate-levels [DIR] the computer plays every level: JSON per level, exit 1\n"
           "                          when one is never won (--seeds N, --max-pieces N,\n"
           "                          --report FILE.md, --replays DIR for the winning replays)\n"
           "  --challenge-link LEVEL  print a challenge link of the level file once the computer\n"
           "                          wins it (--seed N, default 1; --replay FILE adds that game;\n"
           "                          --max-pieces N, default 300); exit 1 when it cannot\n"
           "  --challenge LINK        open a challenge link (in the window, or --headless "
           "--script)\n"
           "  --bot                   the computer plays (in the window, or headless games)\n"
           "  --mode M                mode of a bot game: level, hard or classic (0, 1, 2)\n"
           "  --level N               level of a bot game in level mode (default: 1)\n"
           "  --games N               headless bot games to play, seeds S, S+1, ...\n"
           "  --max-pieces N          a headless bot game ends after N pieces\n"
           "  --version               print the version\n"
           "  --help                  print this help\n"
           "exit status: 0 fine, 1 bad data (levels, settings, screenshot) or no window,\n"
           "             2 bad command line or script\n";
}

std::string VersionText() {
    return std::string("boxfall ") + BOXFALL_VERSION + "\n";
}

ParsedOptions ParseOptions(const std::vector<std::string>& args) {
    ParsedOptions parsed;
    Options& o = parsed.options;
    auto fail = [&parsed](const std::string& message) {
        parsed.error = message;
        return parsed;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A file, folder or word; an empty one would silently mean the default.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size() || args[i + 1].empty()) return false;
            out = args[++i];
            return true;
        };
        std::string text;
        if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--version") {
            o.version = true;
        } else if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--test-ads") {
            o.testAds = true;
        } else if (arg == "--check-levels") {
            o.checkLevelsMode = true;
            while (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0)
                o.checkLevels.push_back(args[++i]);
        } else if (arg == "--script") {
            if (!value(o.script)) return fail("--script needs a file name or -");
        } else if (arg == "--store") {
            if (!value(o.storePath)) return fail("--store needs a file path");
        } else if (arg == "--levels") {
            if (!value(o.levelsDir)) return fail("--levels needs a folder");
        } else if (arg == "--settings") {
            if (!value(o.settingsFile)) return fail("--settings needs a file");
        } else if (arg == "--screenshot") {
            if (!value(o.screenshot)) return fail("--screenshot needs a PNG file name");
        } else if (arg == "--renderer") {
            if (!value(text) || (text != "auto" && text != "software" && text != "accelerated"))
                return fail("--renderer needs auto, software or accelerated, got '" + text + "'");
            o.renderer = text;
        } else if (arg == "--seed") {
            if (!value(text) || !ParseUnsigned(text))
                return fail("--seed needs a whole number, got '" + text + "'");
            o.seed = ParseUnsigned(text);
        } else if (arg == "--dt") {
            if (!value(text) || !ParsePositive(text))
                return fail("--dt needs seconds above 0, got '" + text + "'");
            o.dt = *ParsePositive(text);
        } else if (arg == "--after-frames") {
            const auto frames = value(text) ? ParseUnsigned(text) : std::nullopt;
            if (!frames || *frames < 1 || *frames > 10000000)
                return fail("--after-frames needs a frame count of 1 or more");
            o.afterFrames = static_cast<int>(*frames);
        } else if (arg == "--replay") {
            if (!value(o.replay)) return fail("--replay needs a replay file");
        } else if (arg == "--list-replays") {
            o.listReplays = true;
        } else if (arg == "--export-replay") {
            o.exportReplay = true;
            if (!value(text)) return fail("--export-replay needs a replay number or last");
            if (text != "last") {
                const auto number = ParseCount(text, 1, INT64_MAX);
                if (!number) return fail("--export-replay needs a replay number or last");
                o.exportNumber = static_cast<int64_t>(*number);
            }
            if (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) o.exportFile = args[++i];
        } else if (arg == "--import-replay") {
            if (!value(o.importFile)) return fail("--import-replay needs a replay file");
        } else if (arg == "--validate-levels") {
            o.validateLevels = true;
            if (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) o.levelsDir = args[++i];
        } else if (arg == "--seeds") {
            const auto seeds = value(text) ? ParseCount(text, 1, 100000) : std::nullopt;
            if (!seeds) return fail("--seeds needs a count of 1 or more, got '" + text + "'");
            o.seeds = static_cast<int>(*seeds);
        } else if (arg == "--report") {
            if (!value(o.report)) return fail("--report needs a file name");
        } else if (arg == "--replays") {
            if (!value(o.replaysDir)) return fail("--replays needs a folder");
        } else if (arg == "--challenge-link") {
            if (!value(o.challengeLevel)) return fail("--challenge-link needs a level file");
        } else if (arg == "--challenge") {
            if (!value(o.challenge)) return fail("--challenge needs a challenge link");
        } else if (arg == "--bot") {
            o.bot = true;
        } else if (arg == "--mode") {
            const auto mode = value(text) ? ParseMode(text) : std::nullopt;
            if (!mode) return fail("--mode needs level, hard or classic, got '" + text + "'");
            o.mode = *mode;
        } else if (arg == "--level") {
            const auto level = value(text) ? ParseCount(text, 1, 100000) : std::nullopt;
            if (!level) return fail("--level needs a level number from 1, got '" + text + "'");
            o.level = static_cast<int32_t>(*level);
        } else if (arg == "--games") {
            const auto games = value(text) ? ParseCount(text, 1, 1000000) : std::nullopt;
            if (!games) return fail("--games needs a count of 1 or more, got '" + text + "'");
            o.games = static_cast<int>(*games);
        } else if (arg == "--max-pieces") {
            const auto pieces = value(text) ? ParseCount(text, 1, 1000000000) : std::nullopt;
            if (!pieces) return fail("--max-pieces needs a count of 1 or more, got '" + text + "'");
            o.maxPieces = static_cast<int64_t>(*pieces);
        } else {
            return fail("unknown option '" + arg + "'");
        }
    }
    if (!o.script.empty() && !o.headless && o.screenshot.empty()) o.headless = true;
    return parsed;
}
