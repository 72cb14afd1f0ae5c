#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/// The command line of the game binary.
struct Options {
    bool help = false;
    bool headless = false;
    std::string script;  ///< a script file, "-" for standard input; empty for none
    std::optional<uint64_t> seed;
    std::string storePath;  ///< empty: the default file
    std::string levelsDir = "data/levels";
    std::string settingsFile = "data/settings.json";
    double dt = 1.0 / 60.0;
    bool testAds = false;  ///< a script run shows the visible test advertisements
    std::vector<std::string> checkLevels;  ///< paths after --check-levels
    bool checkLevelsMode = false;
    std::string screenshot;
    int afterFrames = 1;
};

struct ParsedOptions {
    Options options;
    std::string error;  ///< names the bad argument; empty when the line parsed
};

ParsedOptions ParseOptions(const std::vector<std::string>& args);
const char* UsageText();
