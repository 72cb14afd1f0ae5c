#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/scripted_ads.hpp"
#include "scenarios/scenario_app.hpp"

namespace {

using scenario::json;
using scenario::Menu;
using scenario::ScenarioApp;
using scenario::TempFolder;

constexpr int kTwoMinutes = 7200;

bool Lost(const json& dump) {
    return Menu(dump, "lost");
}
bool Over(const json& dump) {
    return Menu(dump, "gameOver");
}

// Level 1 is lost on its first tick.
struct LosingGame : ::testing::Test {
    void SetUp() override {
        folder.Write("levels/level01.txt", scenario::LostAtOnceLevel());
        game = std::make_unique<ScenarioApp>(folder);
        ASSERT_TRUE(game->Built()) << game->error;
    }
    void StartLevel() {
        game->Call("UIHome.ChangeMode", "0");
        game->Call("LevelChange.ChangeLevel", "1");
    }

    TempFolder folder;
    std::unique_ptr<ScenarioApp> game;
};

TEST_F(LosingGame, WithNoInputTheCountdownEndsTheGameFiftyTwoWaitsAfterTheLoss) {
    StartLevel();
    ASSERT_GE(game->FramesUntil(Lost, 60), 0);
    EXPECT_EQ(game->Dump()["timeScale"], 0.0);
    std::vector<std::string> shown;
    const int frames = game->FramesUntil(
        [&](const json& dump) {
            const std::string count = dump["texts"]["count"];
            if (Lost(dump) && (shown.empty() || shown.back() != count)) shown.push_back(count);
            return Over(dump);
        },
        600);
    EXPECT_EQ(frames, 312) << "52 waits of 0.1 s of real time, about 5.2 s";
    EXPECT_EQ(shown, (std::vector<std::string>{"5", "4", "3", "2", "1", "0"}));
    const json over = game->Dump();
    EXPECT_FALSE(Lost(over));
    EXPECT_EQ(over["countTime"], 5.0);
}

TEST_F(LosingGame, ARevivalClearsTheUpperTenRowsAndTheNextLossEndsAfterOneWait) {
    ScriptedAds& ads = *game->app.scriptedAds;
    ads.SetRewardedLoads(true);
    ads.SetRewardedOutcome(RewardedOutcome::Reward);
    game->Frames(2);  // the preloaded video arrives
    StartLevel();
    ASSERT_GE(game->FramesUntil(Lost, 60), 0);
    const json lost = game->Dump();
    game->Call("ControlGame.Revival");
    ASSERT_GE(game->FramesUntil([](const json& d) { return d["timeScale"] == 1.0; }, 30), 0)
        << "the video rewards the player";
    const json revived = game->Dump();
    for (int y = 0; y < 19; ++y) {
        const size_t line = static_cast<size_t>(18 - y);
        const json expected = y <= 8 ? lost["board"][line] : json("...........");
        EXPECT_EQ(revived["board"][line], expected) << "row " << y;
    }
    EXPECT_TRUE(revived["current"].empty());
    EXPECT_EQ(revived["countTime"], 0.0);
    for (const char* menu : {"pause", "lost", "win", "gameOver"})
        EXPECT_FALSE(Menu(revived, menu)) << menu;

    game->Call("ControlGame.IncreaseSpeed");  // stack the pieces up quickly
    ASSERT_GE(game->FramesUntil(Lost, kTwoMinutes), 0) << "the stack reaches the top row";
    EXPECT_EQ(game->FramesUntil(Over, 60), 6) << "no countdown left: one wait of 0.1 s";
}

}  // namespace
