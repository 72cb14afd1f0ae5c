#pragma once
#include <gtest/gtest.h>

#include <string>

#include "challenge/challenge.hpp"
#include "engine/platform/small_file.hpp"
#include "replay/replay_text.hpp"
#include "store/level_loader.hpp"

namespace links_test {

inline std::string SourcePath(const std::string& relative) {
    return std::string(BOXFALL_SOURCE_DIR) + "/" + relative;
}

/// A shipped level with the computer's winning game of it, as the level check keeps it.
inline challenge::Challenge ShippedChallenge(const std::string& number) {
    challenge::Challenge c;
    auto level = LoadLevelFile(SourcePath("data/levels/level" + number + ".txt"), nullptr);
    EXPECT_TRUE(level.Ok()) << level.Error();
    c.level = std::move(level).Value();
    c.level.levelName = "CHALLENGE";
    const engine::SmallFile file = engine::ReadSmallFile(
        SourcePath("tests/fixtures/levels/level" + number + ".replay"), 1 << 22);
    const ReplayParse parsed = ParseReplay(file.text);
    EXPECT_EQ(parsed.error, "");
    c.replay = parsed.replay;
    c.seed = parsed.replay.random;
    c.seedIsState = true;
    c.computerPieces = 17;
    return c;
}

}  // namespace links_test
