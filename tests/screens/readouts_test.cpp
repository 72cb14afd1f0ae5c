#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screens/control_ui.hpp"
#include "screens/ui_ingame.hpp"
#include "support/game_fixture.hpp"

namespace {

using testing_support::EmptyLevel;
using testing_support::GameFixture;

std::string Text(const engine::Ref<engine::UIText>& widget) {
    return widget->text;
}

TEST(Readouts, LevelScoreAndBestAreWrittenAsPlainIntegers) {
    GameSceneConfig config;
    config.levels.assign(12, EmptyLevel());
    GameFixture f(config);
    ControlGame& game = f.Game();
    UIIngame& ui = f.Get<UIIngame>();
    game.levelIndex = 0;
    ui.DisplayLevel();
    EXPECT_EQ(Text(ui.levelText), "1");
    game.levelIndex = 11;
    ui.DisplayLevel();
    EXPECT_EQ(Text(ui.levelText), "12");
    game.score = 1234567;
    game.best = -40;
    ui.DisplayScore();
    ui.DisplayBest();
    EXPECT_EQ(Text(ui.scoreText), "1234567");
    EXPECT_EQ(Text(ui.bestText), "-40");
}

// The readout is 1 plus the shortening divided by 0.04: 0.08 is two steps and shows 3, while
// -0.08, a step slower than the slowest value, shows -1.
struct SpeedCase {
    float shorterBy;  ///< seconds the fall step is shorter than its slowest value
    const char* shown;
};

class SpeedReadout : public ::testing::TestWithParam<SpeedCase> {};

TEST_P(SpeedReadout, CountsStepsOfFourHundredthsFromOne) {
    GameFixture f;
    ControlGame& game = f.Game();
    game.timeToMoveDownLow = 0.5f;
    game.timeToMoveDown = game.timeToMoveDownLow - GetParam().shorterBy;
    f.Get<UIIngame>().DisplaySpeed();
    EXPECT_EQ(Text(f.Get<UIIngame>().speed), GetParam().shown)
        << "fall step " << game.timeToMoveDown;
}

// 0.39999998 is a hair under ten steps and must still read 11, so the result has to be rounded,
// not cut off.
INSTANTIATE_TEST_SUITE_P(Readouts, SpeedReadout,
                         ::testing::Values(SpeedCase{0.0f, "1"}, SpeedCase{0.08f, "3"},
                                           SpeedCase{0.39999998f, "11"}, SpeedCase{-0.04f, "0"},
                                           SpeedCase{-0.08f, "-1"}));

struct CountCase {
    float countTime;
    const char* shown;
};

class CountReadout : public ::testing::TestWithParam<CountCase> {};

TEST_P(CountReadout, RoundsHalvesToEven) {
    GameFixture f;
    f.Game().countTime = GetParam().countTime;
    f.Get<UIIngame>().DisplayCount();
    EXPECT_EQ(Text(f.Get<UIIngame>().countTime), GetParam().shown)
        << "countTime " << GetParam().countTime;
}

// The last two rows guard the format: a tiny value must not appear with an exponent, nor a small
// negative one as "-0".
INSTANTIATE_TEST_SUITE_P(Readouts, CountReadout,
                         ::testing::Values(CountCase{5.0f, "5"}, CountCase{4.6f, "5"},
                                           CountCase{3.5f, "4"}, CountCase{2.5f, "2"},
                                           CountCase{0.0000025f, "0"},
                                           CountCase{-0.0999975f, "0"}));

// The icons shown, by index, and the counter.
std::vector<size_t> ShownIcons(const std::vector<engine::Ref<engine::GameObject>>& icons) {
    // Empty entries are skipped, so an icon list may have gaps.
    std::vector<size_t> shown;
    for (size_t i = 0; i < icons.size(); ++i) {
        if (icons[i] && icons[i]->ActiveSelf()) shown.push_back(i);
    }
    return shown;
}

class MissionIcons : public ::testing::TestWithParam<MissonType> {};

TEST_P(MissionIcons, ShowTheIconAtTheIndexOfTheMissionKind) {
    const MissonType kind = GetParam();
    GameSceneConfig config;
    config.levels = {EmptyLevel({kind, 30}, {kind, 6})};
    GameFixture f(config);
    ControlGame& game = f.Game();
    UIIngame& ui = f.Get<UIIngame>();
    game.mission1Value = 30;
    game.mission2Value = 6;
    ui.DisplayMission1();
    ui.DisplayMission2();
    const std::vector<size_t> expected = {static_cast<size_t>(kind)};
    EXPECT_EQ(ShownIcons(ui.mission1), expected);
    EXPECT_EQ(ShownIcons(ui.mission2), expected);
    EXPECT_EQ(Text(ui.mission1Text), "30");
    EXPECT_EQ(Text(ui.mission2Text), "6");
    EXPECT_TRUE(ui.mission2Text->Object().ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(Readouts, MissionIcons,
                         ::testing::Values(MissonType::Score, MissonType::Line, MissonType::x2,
                                           MissonType::x3, MissonType::x4, MissonType::Blue1,
                                           MissonType::Blue2, MissonType::Green, MissonType::Orange,
                                           MissonType::Pupple, MissonType::Red, MissonType::Yellow,
                                           MissonType::Grey),
                         [](const auto& info) {
                             return "Kind" + std::to_string(static_cast<int>(info.param));
                         });

TEST(Readouts, ANoneSecondMissionHidesItsCounterAndEveryIconButEntryZero) {
    GameSceneConfig config;
    config.levels = {EmptyLevel({MissonType::Score, 300}, {MissonType::Line, 5}),
                     EmptyLevel({MissonType::Score, 300}, {MissonType::None, 7})};
    GameFixture f(config);
    ControlGame& game = f.Game();
    UIIngame& ui = f.Get<UIIngame>();
    // The scene has no icon for None; one placed at entry 0 is shown for it.
    engine::GameObject& noneIcon = f.scene.CreateObject("NoneIcon");
    noneIcon.SetActive(false);
    ui.mission2[0] = noneIcon.Self();

    game.levelIndex = 0;
    game.mission1Value = 0;
    game.mission2Value = 5;
    ui.DisplayMission1();
    ui.DisplayMission2();
    EXPECT_EQ(Text(ui.mission1Text), "0");
    EXPECT_EQ(Text(ui.mission2Text), "5");
    EXPECT_EQ(ShownIcons(ui.mission2), std::vector<size_t>{2});

    game.levelIndex = 1;
    game.mission2Value = 0;
    ui.DisplayMission2();
    EXPECT_EQ(ShownIcons(ui.mission2), std::vector<size_t>{0});
    EXPECT_FALSE(ui.mission2Text->Object().ActiveSelf());
    EXPECT_EQ(Text(ui.mission2Text), "5") << "a hidden counter keeps its text";
}

class ChangeMenu : public ::testing::TestWithParam<int32_t> {};

TEST_P(ChangeMenu, ShowsTheChosenLayerOnly) {
    GameFixture f;
    ControlUI& layers = f.Get<ControlUI>();
    layers.IngameMenu->SetActive(true);
    layers.HomeMenu->SetActive(true);
    const int32_t menu = GetParam();
    layers.ChangeMenu(menu);
    EXPECT_EQ(layers.HomeMenu->ActiveSelf(), menu == 0) << "menu " << menu;
    EXPECT_EQ(layers.IngameMenu->ActiveSelf(), menu == 1) << "menu " << menu;
}

INSTANTIATE_TEST_SUITE_P(Readouts, ChangeMenu, ::testing::Values(0, 1, 2, -1, 7));

}  // namespace
