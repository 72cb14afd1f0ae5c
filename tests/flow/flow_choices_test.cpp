#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ads/manager_ads.hpp"
#include "ads/scripted_ads.hpp"
#include "scene/state_dump.hpp"
#include "screens/control_ui.hpp"
#include "screens/level_change.hpp"
#include "screens/ui_home.hpp"
#include "screens/ui_ingame.hpp"
#include "support/game_fixture.hpp"

namespace {

using testing_support::EmptyLevel;
using testing_support::GameFixture;

// Won by its first tick: the bottom row (the level's last row) is complete.
LevelInfo WonLevel() {
    LevelInfo level = EmptyLevel({MissonType::Line, 1});
    // Fills the row across its full width, so the single line asked for by the mission is there
    // before a piece has landed.
    level.rows[18].cells.assign(kBoardWidth, BoxColor::Grey);
    return level;
}

// Lost on its first tick: a box in the top row, boxes low down that a revival would keep.
LevelInfo LostLevel() {
    LevelInfo level = EmptyLevel({MissonType::Score, 9999});
    level.rows[0].cells[3] = BoxColor::Red;
    level.rows[18].cells[0] = BoxColor::Green;
    return level;
}

// Tests the reference before using it, so an empty one counts as hidden. An object that is active
// itself but sits under an inactive parent is hidden too.
bool Visible(const engine::Ref<engine::GameObject>& object) {
    return object && object->ActiveInHierarchy();
}

struct FlowFixture : GameFixture {
    // Config is static because it runs while the base class is still being built, before this
    // object's own part exists.
    explicit FlowFixture(std::vector<LevelInfo> levels) : GameFixture(Config(std::move(levels))) {}
    static GameSceneConfig Config(std::vector<LevelInfo> levels) {
        GameSceneConfig config;
        config.levels = std::move(levels);
        return config;
    }

    void PlayLevel(int level) {
        Get<UIHome>().ChangeMode(0);
        runner.Frames(1);  // the list is on screen before the tap
        LevelChange::Open(scene, level);
    }
    bool RunUntil(const engine::Ref<engine::GameObject>& menu, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (Visible(menu)) return true;
            runner.Frames(1);
        }
        return Visible(menu);
    }
    nlohmann::json Board() { return DumpState(scene)["board"]; }
    ScriptedAds& Ads() {
        ScriptedAds* found = nullptr;
        scene.ForEach<ScriptedAds>([&](ScriptedAds& ads) { found = &ads; });
        return *found;
    }
};

// With startsNext set there must be at least two definitions, since the test marks levels[1].
struct NextLevelCase {
    const char* name;
    int levelCount;
    bool startsNext;
};

void PrintTo(const NextLevelCase& row, std::ostream* os) {
    *os << row.name;
}

class NextLevelAfterAWin : public ::testing::TestWithParam<NextLevelCase> {};

TEST_P(NextLevelAfterAWin, StartsTheNextLevelOrReturnsToTheListAfterTheLast) {
    const NextLevelCase& row = GetParam();
    std::vector<LevelInfo> levels(static_cast<size_t>(row.levelCount), WonLevel());
    if (row.startsNext) levels[1].rows[0].cells[5] = BoxColor::Blue1;  // marks level 2's board
    FlowFixture f(levels);
    ControlGame& game = f.Game();
    f.PlayLevel(1);
    ASSERT_TRUE(f.RunUntil(f.Get<UIIngame>().winMenu, 200));
    f.runner.Frames(2);
    ASSERT_EQ(UnlockedLevelCount(f.scene), row.levelCount == 1 ? 2 : row.levelCount);

    game.NextLevel();
    const UIIngame& ui = f.Get<UIIngame>();
    EXPECT_FALSE(Visible(ui.winMenu)) << row.name;
    if (row.startsNext) {
        EXPECT_EQ(game.levelIndex, row.levelCount - 1) << row.name;
        EXPECT_TRUE(Visible(f.Get<ControlUI>().IngameMenu)) << row.name;
        EXPECT_EQ(f.Board()[0], ".....1.....") << row.name;
        EXPECT_EQ(f.scene.TimeScale(), 1.0f) << row.name;
    } else {
        EXPECT_EQ(game.levelIndex, 0) << row.name << ": no level past the definitions";
        EXPECT_TRUE(Visible(f.Get<UIHome>().ChangeLevel)) << row.name << ": the level list";
        EXPECT_FALSE(Visible(f.Get<ControlUI>().IngameMenu)) << row.name;
        EXPECT_FALSE(Visible(game.playField)) << row.name;
        EXPECT_EQ(f.Board(), nlohmann::json(std::vector<std::string>(19, "...........")))
            << row.name;
        EXPECT_EQ(f.scene.TimeScale(), 0.0f) << row.name;
    }
}

INSTANTIATE_TEST_SUITE_P(FlowChoices, NextLevelAfterAWin,
                         ::testing::Values(NextLevelCase{"BeforeTheLast", 2, true},
                                           NextLevelCase{"AfterTheLast", 1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct IndexCase {
    const char* name;
    GameMode mode;
    int32_t levelIndex;
    int32_t used;  ///< the definition the start falls back to
};

void PrintTo(const IndexCase& row, std::ostream* os) {
    *os << row.name;
}

class LevelIndexOutsideTheDefinitions : public ::testing::TestWithParam<IndexCase> {};

TEST_P(LevelIndexOutsideTheDefinitions, IsClampedAndLogged) {
    const IndexCase& row = GetParam();
    LevelInfo first = EmptyLevel({MissonType::Line, 3});
    first.rows[18].cells[0] = BoxColor::Blue1;
    LevelInfo last = EmptyLevel({MissonType::Score, 700}, {MissonType::Red, 4});
    last.rows[18].cells[10] = BoxColor::Yellow;
    FlowFixture f({first, last});
    ControlGame& game = f.Game();
    GameFixture::logLines().clear();
    game.gameMode = row.mode;
    game.levelIndex = row.levelIndex;
    game.StartGame();
    EXPECT_EQ(game.levelIndex, row.used) << row.name;
    const LevelInfo& used = row.used == 0 ? first : last;
    EXPECT_EQ(game.mission1Value, used.misson1.number) << row.name;
    EXPECT_EQ(game.Mission2Type(), used.misson2.type) << row.name;
    if (row.mode == GameMode::Level) {
        EXPECT_EQ(f.Board()[18], row.used == 0 ? "1.........." : "..........7") << row.name;
    }
    const std::vector<std::string>& log = GameFixture::logLines();
    const std::string mention = "level index " + std::to_string(row.levelIndex);
    EXPECT_TRUE(std::any_of(
        log.begin(), log.end(),
        [&](const std::string& line) { return line.find(mention) != std::string::npos; }))
        << row.name << ": expected a log line naming " << mention;
    // The display reads the same definition as the controller.
    const UIIngame& ui = f.Get<UIIngame>();
    EXPECT_TRUE(ui.mission1[static_cast<size_t>(used.misson1.type)]->ActiveSelf()) << row.name;
}

INSTANTIATE_TEST_SUITE_P(FlowChoices, LevelIndexOutsideTheDefinitions,
                         ::testing::Values(IndexCase{"LevelPastTheEnd", GameMode::Level, 5, 1},
                                           IndexCase{"LevelJustPastTheEnd", GameMode::Level, 2, 1},
                                           IndexCase{"LevelNegative", GameMode::Level, -3, 0},
                                           IndexCase{"ClassicPastTheEnd", GameMode::Classic, 9, 1},
                                           IndexCase{"HardModeNegative", GameMode::HardMode, -1,
                                                     0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FlowChoices, AVideoLongerThanTheCountdownStillRevivesForTheCountdownWaitsBehindIt) {
    FlowFixture f({LostLevel()});
    ControlGame& game = f.Game();
    ScriptedAds& ads = f.Ads();
    ads.SetRewardedLoads(true);
    ads.SetRewardedOutcome(RewardedOutcome::Reward);
    ads.SetShowFrames(400);  // longer than the 5.2 s countdown
    f.runner.Frames(2);
    f.PlayLevel(1);
    const UIIngame& ui = f.Get<UIIngame>();
    ASSERT_TRUE(f.RunUntil(ui.lostMenu, 60));
    f.runner.Frames(30);
    const float countBefore = game.countTime;
    game.Revival();
    f.runner.Frames(1);
    ASSERT_TRUE(f.Get<ManagerAds>().IsShowingAd()) << "the video is on screen";
    f.runner.Frames(398);
    EXPECT_TRUE(f.Get<ManagerAds>().IsShowingAd());
    EXPECT_EQ(game.countTime, countBefore) << "the countdown stands still behind the video";
    EXPECT_FALSE(Visible(ui.gameOverMenu));
    f.runner.Frames(3);  // the video ends; its action runs a frame later
    EXPECT_FALSE(f.Get<ManagerAds>().IsShowingAd());
    EXPECT_EQ(game.Flow(), FlowState::Playing) << "revived";
    EXPECT_EQ(f.scene.TimeScale(), 1.0f);
    EXPECT_EQ(game.countTime, 0.0f);
    EXPECT_FALSE(f.scene.Routines().IsRunning(game.CountdownRoutine()));
    EXPECT_EQ(f.Board()[0], "...........") << "the upper rows are cleared";
}

}  // namespace
