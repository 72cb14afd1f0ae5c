#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "playfield/game_types.hpp"

/// The command line of the game binary.
struct Options {
    bool help = false;
    bool version = false;
    bool headless = false;
    std::string script;  ///< a script file, "-" for standard input; empty for none
    std::optional<uint64_t> seed;
    std::string storePath;     ///< empty: the default file
    std::string levelsDir;     ///< empty: the levels of the game's data folder
    std::string settingsFile;  ///< empty: the settings of the game's data folder
    double dt = 1.0 / 60.0;
    bool testAds = false;                  ///< a script run shows the visible test advertisements
    std::vector<std::string> checkLevels;  ///< paths after --check-levels
    bool checkLevelsMode = false;
    std::string renderer = "auto";  ///< "auto", "software" or "accelerated"
    std::string screenshot;
    int afterFrames = 1;
    std::string replay;  ///< a replay file to play
    bool listReplays = false;
    bool exportReplay = false;
    int64_t exportNumber = 0;  ///< the kept replay to export, from 1; 0 the last one
    std::string exportFile;    ///< where to; empty or "-" for standard output
    std::string importFile;
    bool bot = false;                   ///< the computer plays
    GameMode mode = GameMode::Classic;  ///< the mode of a bot game
    int32_t level = 1;                  ///< the level of a bot game in Level mode
    int games = 1;                      ///< bot games to play headless
    int64_t maxPieces = 0;              ///< a bot game ends after this many pieces; 0 never
    bool validateLevels = false;        ///< --validate-levels: the bot plays every level
    int seeds = 5;                      ///< games per level in the level check
    std::string report;                 ///< the level check's Markdown report
    std::string replaysDir;             ///< where the level check writes winning replays
    std::string challengeLevel;         ///< --challenge-link: the level file to make a link of
    std::string challenge;              ///< --challenge: the link to open
};

struct ParsedOptions {
    Options options;
    std::string error;  ///< names the bad argument; empty when the line parsed
};

/// Exit codes of every entry point.
inline constexpr int kExitOk = 0;
inline constexpr int kExitBadData = 1;   ///< levels, settings or a screenshot; or no window
inline constexpr int kExitBadUsage = 2;  ///< a bad command line or script line

ParsedOptions ParseOptions(const std::vector<std::string>& args);
/// The texts of --help and --version, the same in every build.
const char* UsageText();
std::string VersionText();
