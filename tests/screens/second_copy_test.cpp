#include <gtest/gtest.h>

#include "flow/event_dispatcher.hpp"
#include "screens/control_ui.hpp"
#include "screens/ui_home.hpp"
#include "screens/ui_ingame.hpp"
#include "support/game_fixture.hpp"

namespace {

using testing_support::GameFixture;

// A copy of a screen component placed beside the live one, wired to the same panels as a
// duplicated scene object would be, removes itself before its first frame could touch them.

TEST(SecondCopy, OfUIHomeLeavesThePanelsAlone) {
    GameFixture f;
    UIHome& home = f.Get<UIHome>();
    home.ChangeMode(0);  // level list shown, home panel hidden
    f.scene.CreateObject("SecondHome").AddComponent<UIHome>([&](UIHome& copy) {
        copy.ChangeLevel = home.ChangeLevel;
        copy.Home = home.Home;
        copy.Content = home.Content;
    });
    f.runner.Frames(2);
    EXPECT_EQ(f.scene.Find("SecondHome"), nullptr);
    EXPECT_EQ(f.Find<UIHome>(), &home);
    EXPECT_TRUE(home.ChangeLevel->ActiveSelf());
    EXPECT_FALSE(home.Home->ActiveSelf());
}

TEST(SecondCopy, OfControlUILeavesTheLayersAlone) {
    GameFixture f;
    ControlUI& layers = f.Get<ControlUI>();
    layers.ChangeMenu(1);
    f.scene.CreateObject("SecondLayers").AddComponent<ControlUI>([&](ControlUI& copy) {
        copy.HomeMenu = layers.HomeMenu;
        copy.IngameMenu = layers.IngameMenu;
    });
    f.runner.Frames(2);
    EXPECT_EQ(f.scene.Find("SecondLayers"), nullptr);
    EXPECT_EQ(f.Find<ControlUI>(), &layers);
    EXPECT_TRUE(layers.IngameMenu->ActiveSelf());
    EXPECT_FALSE(layers.HomeMenu->ActiveSelf());
}

TEST(SecondCopy, OfUIIngameRegistersNothingAndLeavesTheMenusAlone) {
    GameFixture f;
    UIIngame& ui = f.Get<UIIngame>();
    ui.DisplayPause(true);
    f.scene.CreateObject("SecondDisplay").AddComponent<UIIngame>([&](UIIngame& copy) {
        copy.pauseMenu = ui.pauseMenu;
        copy.lostMenu = ui.lostMenu;
        copy.winMenu = ui.winMenu;
        copy.gameOverMenu = ui.gameOverMenu;
    });
    f.runner.Frames(2);
    EXPECT_EQ(f.scene.Find("SecondDisplay"), nullptr);
    EXPECT_EQ(f.Find<UIIngame>(), &ui);
    EXPECT_TRUE(ui.pauseMenu->ActiveSelf()) << "the copy's first frame never ran";
    // The live display still answers the bus, once.
    Observer::PostEvent(f.Game(), EventID::Lost);
    EXPECT_TRUE(ui.lostMenu->ActiveSelf());
    Observer::PostEvent(f.Game(), EventID::GameOver);
    EXPECT_FALSE(ui.lostMenu->ActiveSelf());
    EXPECT_TRUE(ui.gameOverMenu->ActiveSelf());
}

}  // namespace
