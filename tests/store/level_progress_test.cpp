#include "store/level_progress.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/game_manager.hpp"
#include "store/json_helper.hpp"
#include "store_launch.hpp"

namespace {

using store_test::Backend;
using store_test::Launch;
using store_test::SavedData;

// The expected progress: ids 0 to count - 1 in order, all unlocked. Ids start at 0, so the level
// called 1 has id 0.
std::vector<Level> Unlocked(int count) {
    std::vector<Level> levels;
    for (int i = 0; i < count; ++i)
        levels.push_back({i, Level::State::UnLock});
    return levels;
}

class LevelProgress : public testing::TestWithParam<Backend> {
protected:
    // For tests that need one device; the table tests build a fresh one per case, so no row
    // inherits progress.
    SavedData data{GetParam()};
};

TEST_P(LevelProgress, WinningTheNewestLevelUnlocksExactlyOneMore) {
    struct Case {
        int unlocked;
        int32_t argument;
        int expected;
    };
    const Case cases[] = {
        {1, 1, 2},                             // level 1 won right after the first launch
        {5, 3, 5},                             // an earlier level won again
        {3, 10, 4},                            // far ahead still unlocks one
        {2, 0, 2},  {1, -1, 1}, {40, 40, 41},  // the last level won: one past the last level
    };
    for (const Case& c : cases) {
        SavedData device(GetParam());
        Launch launch(device);
        LevelManager& progress = launch.Get<LevelManager>();
        while (progress.levels.size() < static_cast<size_t>(c.unlocked))
            progress.SetLevel(static_cast<int32_t>(progress.levels.size()));
        launch.ForgetWrites();
        const std::string row =
            std::to_string(c.unlocked) + " unlocked, SetLevel(" + std::to_string(c.argument) + ")";

        progress.SetLevel(c.argument);
        EXPECT_EQ(progress.levels, Unlocked(c.expected)) << row;
        if (c.expected == c.unlocked) {
            EXPECT_TRUE(launch.Writes().empty()) << row;
        } else {
            EXPECT_EQ(launch.Writes(), std::vector<std::string>{"Levels"}) << row;
        }
        EXPECT_EQ(launch.Prefs().GetString("Levels"), JsonHelper::ToJson(Unlocked(c.expected)))
            << row;
        EXPECT_EQ(progress.GetLevel(), Unlocked(c.expected)) << row;
    }
}

TEST_P(LevelProgress, ProgressSurvivesARelaunchWithoutWrites) {
    {
        Launch first(data);
        first.Get<LevelManager>().SetLevel(1);
        EXPECT_EQ(first.Prefs().GetString("Levels"),
                  R"({"Items":[{"id":0,"state":1},{"id":1,"state":1}]})");
    }
    Launch second(data);
    EXPECT_TRUE(second.Writes().empty());
    EXPECT_EQ(second.Get<LevelManager>().levels, Unlocked(2));
}

TEST_P(LevelProgress, DamagedProgressKeepsItsUsableStartAndLevelOne) {
    struct Case {
        const char* name;
        std::string text;
        int kept;
    };
    const Case cases[] = {
        {"empty text", "", 1},
        {"not JSON", "levels", 1},
        {"truncated", R"({"Items":[{"id":0,"state":1},{"id":1,"sta)", 1},
        {"no levels", R"({"Items":[]})", 1},
        {"first level locked", R"({"Items":[{"id":0,"state":0}]})", 1},
        {"entry without state", R"({"Items":[{"id":0,"state":1},{"id":1}]})", 1},
        {"gap after two", R"({"Items":[{"id":0,"state":1},{"id":1,"state":1},{"id":5,"state":1}]})",
         2},
        {"locked third", R"({"Items":[{"id":0,"state":1},{"id":1,"state":1},{"id":2,"state":0}]})",
         2},
    };
    for (const Case& c : cases) {
        SavedData device(GetParam());
        {
            Launch first(device);
            first.Get<ClassicManager>().best = 700;
            first.Get<ClassicManager>().SetBest();
            first.Prefs().SetString("Levels", c.text);
        }
        {
            Launch second(device);
            EXPECT_EQ(second.Get<LevelManager>().levels, Unlocked(c.kept)) << c.name;
            EXPECT_EQ(second.log.size(), 1u) << c.name;
            for (const std::string& line : second.log)
                EXPECT_NE(line.find("\"Levels\""), std::string::npos) << line;
            EXPECT_EQ(second.Prefs().GetString("Levels"), JsonHelper::ToJson(Unlocked(c.kept)))
                << c.name;
            EXPECT_EQ(second.Get<ClassicManager>().best, 700) << c.name;
            second.Get<LevelManager>().SetLevel(c.kept);
            EXPECT_EQ(second.Get<LevelManager>().levels, Unlocked(c.kept + 1)) << c.name;
        }
        Launch third(device);
        EXPECT_TRUE(third.log.empty()) << c.name;
        EXPECT_EQ(third.Get<LevelManager>().levels, Unlocked(c.kept + 1)) << c.name;
    }
}

// Names the instances after their backend, so a failure tells which store it came from.
INSTANTIATE_TEST_SUITE_P(Backends, LevelProgress, testing::Values(Backend::Memory, Backend::Sqlite),
                         [](const testing::TestParamInfo<Backend>& info) {
                             return store_test::BackendName(info.param);
                         });

}  // namespace
