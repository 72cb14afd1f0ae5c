/*
 * Checks the sentence MissionWords builds from a mission's kind and count, including the empty
 * text for a mission of kind None.
 */
#include <gtest/gtest.h>

#include "screens/level_card.hpp"

namespace {

TEST(MissionWords, EveryKindOfMissionReadsAsASentence) {
    // Counts of 1 stand beside larger ones because the noun changes with them: row and rows, time
    // and times, box and boxes.
    const std::pair<Mission, const char*> cases[] = {
        {{MissonType::Line, 10}, "Clear 10 rows"},
        {{MissonType::Line, 1}, "Clear 1 row"},
        {{MissonType::Score, 2000}, "Score 2000 points"},
        {{MissonType::x2, 3}, "Clear 2 rows at once 3 times"},
        {{MissonType::x4, 1}, "Clear 4 rows at once 1 time"},
        {{MissonType::Red, 30}, "Clear 30 red boxes"},
        {{MissonType::Blue1, 1}, "Clear 1 light blue box"},
        {{MissonType::Pupple, 5}, "Clear 5 purple boxes"},
        {{MissonType::Grey, 12}, "Clear 12 grey boxes"},
        {{MissonType::None, 0}, ""},
    };
    for (const auto& [mission, words] : cases)
        EXPECT_EQ(MissionWords(mission), words) << static_cast<int>(mission.type);
}

}  // namespace
