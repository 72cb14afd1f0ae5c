#include "app/options.hpp"

#include <cmath>
#include <stdexcept>

namespace {

std::optional<uint64_t> ParseUnsigned(const std::string& text) {
    if (text.empty() || text[0] == '-') return std::nullopt;
    try {
        size_t used = 0;
        const unsigned long long value = std::stoull(text, &used);
        if (used == text.size()) return value;
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

std::optional<double> ParsePositive(const std::string& text) {
    try {
        size_t used = 0;
        const double value = std::stod(text, &used);
        if (used == text.size() && std::isfinite(value) && value > 0.0) return value;
    } catch (const std::exception&) {
    }
    return std::nullopt;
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
           "  --test-ads              a script run shows the visible test advertisements instead\n"
           "                          of the scripted ones (no ads lines then)\n"
           "  --screenshot FILE       write a PNG of the canvas after --after-frames N frames\n"
           "  --after-frames N        frames before the screenshot (default: 1)\n"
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
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) return false;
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
        } else {
            return fail("unknown option '" + arg + "'");
        }
    }
    if (!o.script.empty() && !o.headless && o.screenshot.empty()) o.headless = true;
    return parsed;
}
