#include <gtest/gtest.h>

#include <algorithm>

#include "scene/controls.hpp"
#include "screens/ui_home.hpp"
#include "screens/ui_ingame.hpp"
#include "support/game_fixture.hpp"

namespace {

using engine::Key;
using testing_support::GameFixture;

// A Classic game whose first piece has just entered the board.
struct PlayingFixture : GameFixture {
    PlayingFixture() {
        Get<UIHome>().ChangeMode(2);
        runner.Seconds(1.05);
    }
    GameControls& Controls() { return Get<GameControls>(); }
    int LeftmostColumn() {
        int left = kBoardWidth;
        for (const BoxRef& box : Game().currentBox)
            left = std::min(left, box->location.x);
        return left;
    }
    bool PauseShown() { return Get<UIIngame>().pauseMenu->ActiveInHierarchy(); }
};

TEST(Controls, GameKeysDoNothingOnTheHomeScreen) {
    GameFixture home;
    home.Get<GameControls>().KeyDown(Key::C);
    home.Get<GameControls>().KeyDown(Key::Escape);
    home.runner.Frames(2);
    EXPECT_EQ(home.Game().holdType, 0) << "no hold from the home screen";
    EXPECT_FALSE(home.Get<UIIngame>().pauseMenu->ActiveInHierarchy());
}

TEST(Controls, ADirectionStepsAtOnceAndStopsOnRelease) {
    PlayingFixture f;
    ASSERT_FALSE(f.Game().currentBox.empty());
    const int start = f.LeftmostColumn();
    f.Controls().KeyDown(Key::Left);
    EXPECT_EQ(f.LeftmostColumn(), start - 1) << "the first step is at once";
    f.Controls().KeyUp(Key::Left);
    f.runner.Frames(30);
    EXPECT_EQ(f.LeftmostColumn(), start - 1) << "released: no more steps";
}

TEST(Controls, AMenuOpeningLetsGoOfAHeldDirection) {
    PlayingFixture f;
    const int start = f.LeftmostColumn();
    f.Controls().KeyDown(Key::Left);
    f.Controls().KeyDown(Key::Escape);
    f.runner.Frames(2);
    ASSERT_TRUE(f.PauseShown());
    f.Controls().KeyDown(Key::Escape);
    EXPECT_FALSE(f.PauseShown()) << "the pause key also closes the pause menu";
    f.runner.Frames(30);
    EXPECT_EQ(f.LeftmostColumn(), start - 1)
        << "the held direction was let go when the menu opened";
}

TEST(Controls, LosingFocusPausesAndReleasesFastFall) {
    PlayingFixture f;
    f.Controls().KeyDown(Key::Down);
    f.runner.Frames(1);
    const float fast = f.Game().timeToMoveDownHigh;
    f.Controls().FocusLost();
    f.runner.Frames(2);
    EXPECT_TRUE(f.PauseShown());
    EXPECT_EQ(f.scene.TimeScale(), 0.0f);
    f.Game().Continue();
    // Back at the normal period: one row per 0.5 s, not one per 0.05 s.
    const Location before = f.Game().currentBox.front()->location;
    f.runner.Frames(static_cast<int>(10 * fast * 60.0f));
    EXPECT_GE(f.Game().currentBox.front()->location.y, before.y - 1);
}

TEST(Controls, ReleasingTheLaterOfTwoDirectionsHandsBackToTheFirst) {
    PlayingFixture f;
    const int start = f.LeftmostColumn();
    f.Controls().KeyDown(Key::Left);   // one step left at once
    f.Controls().KeyDown(Key::Right);  // one step right at once
    EXPECT_EQ(f.LeftmostColumn(), start);
    f.Controls().KeyUp(Key::Right);  // left is still held and takes over
    EXPECT_EQ(f.LeftmostColumn(), start - 1);
    f.Controls().KeyUp(Key::Left);
    f.runner.Frames(30);
    EXPECT_EQ(f.LeftmostColumn(), start - 1);
}

// Every mode can be reached and played with the keyboard alone.
TEST(Controls, TheArrowsAndEnterWorkTheMenus) {
    GameFixture f;
    GameControls& controls = f.Get<GameControls>();
    controls.KeyDown(Key::Down);  // the first arrow shows the focus on LEVELS
    controls.KeyDown(Key::Down);
    controls.KeyDown(Key::Down);
    f.runner.Frames(1);
    engine::GameObject& ring = *f.scene.Find("FocusRing");
    ASSERT_TRUE(ring.ActiveSelf());
    EXPECT_EQ(ring.WorldPosition(), f.scene.Find("ClassicButton")->WorldPosition());
    controls.KeyDown(Key::Enter);
    EXPECT_EQ(f.Game().gameMode, GameMode::Classic);
    f.runner.Frames(1);
    EXPECT_FALSE(ring.ActiveSelf()) << "no highlight during play";

    controls.KeyDown(Key::Escape);
    f.runner.Frames(2);
    ASSERT_TRUE(f.Get<UIIngame>().pauseMenu->ActiveInHierarchy());
    controls.KeyDown(Key::Down);  // from nothing focused: CONTINUE
    controls.KeyDown(Key::Down);  // RESTART
    controls.KeyDown(Key::Down);  // HOME
    controls.KeyDown(Key::Space);
    EXPECT_TRUE(f.Get<UIHome>().Home->ActiveInHierarchy());

    controls.KeyDown(Key::Enter);  // LEVELS is the home screen's first choice
    f.runner.Frames(2);            // the list fills its cells on its first frame
    ASSERT_TRUE(f.Get<UIHome>().ChangeLevel->ActiveInHierarchy());
    controls.KeyDown(Key::Enter);  // level 1, the list's first choice: its card
    EXPECT_FALSE(f.Game().playField->ActiveInHierarchy()) << "the card comes first";
    controls.KeyDown(Key::Enter);  // START, the card's first choice
    EXPECT_EQ(f.Game().gameMode, GameMode::Level);
    EXPECT_EQ(f.Game().levelIndex, 0);
    EXPECT_TRUE(f.Game().playField->ActiveInHierarchy());
}

TEST(Controls, EscapeOnTheLevelListGoesBackHome) {
    GameFixture f;
    f.Get<UIHome>().ChangeMode(0);
    f.runner.Frames(1);
    f.Get<GameControls>().KeyDown(Key::Escape);
    EXPECT_TRUE(f.Get<UIHome>().Home->ActiveInHierarchy());
    EXPECT_FALSE(f.Get<UIHome>().ChangeLevel->ActiveInHierarchy());
}

}  // namespace
