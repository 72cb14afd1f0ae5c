#pragma once
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "app/options.hpp"
#include "store/level_info.hpp"

/// How the computer player did on one level.
struct LevelFigures {
    int32_t level = 0;  ///< from 1
    std::string title;  ///< the name the level file gives itself
    Mission first;
    Mission second;
    int games = 0;
    int wins = 0;
    uint64_t winningSeed = 0;   ///< the first seed that won
    int32_t winningPieces = 0;  ///< pieces that game used
    double meanPieces = 0.0;    ///< pieces used, over the games won
    std::string winningReplay;  ///< that game's replay in its text form
};

/// What the level check tries: `seeds` games per level from seed `firstSeed`, each ending
/// after `maxPieces` pieces at most.
struct ValidationPlan {
    int seeds = 5;
    uint64_t firstSeed = 1;
    int64_t maxPieces = 300;
};

/// A mission in words: "Clear 10 rows", "Clear 6 red boxes", "Score 500 points".
std::string MissionText(const Mission& mission);

/// The figures as docs/levels.md lists them: each level's missions and the bot's record.
std::string LevelsMarkdown(const std::vector<LevelFigures>& figures, const ValidationPlan& plan);

/// `--validate-levels [DIR]`: the bot plays every level of the folder and one JSON line per
/// level tells whether it won (with which seed), the pieces used and the win rate. With
/// `--report FILE` the figures are written as Markdown, with `--replays DIR` each level's
/// winning replay. Exits 1 when a level is never won.
int RunValidateLevels(const Options& options, std::ostream& out, std::ostream& err);
