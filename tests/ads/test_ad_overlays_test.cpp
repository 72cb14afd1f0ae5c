/*
 * Drives the visible test advertisements the way a player would, by clicking canvas points and
 * reading the drawn text, with a game button underneath to catch clicks that get through. The
 * fixture waits until the first loads are answered, after which a test requests an advertisement,
 * lets time pass and clicks in the centre or the corner. The scene is built without scripted
 * networks, so the outcome follows from the load delay, fill rate, close delay and video length in
 * the settings.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ads/test_ad_overlays.hpp"
#include "ads_fixture.hpp"
#include "engine/ui/widgets.hpp"

namespace {

using ads_testing::ActionLog;
using ads_testing::AdsFixture;

// Half of the 720 by 1280 canvas whose edges the banner test measures; y grows downwards.
constexpr float kCentreX = 360.0f;
constexpr float kCentreY = 640.0f;
// The Close and Skip buttons sit in the top right corner of the canvas.
constexpr float kCornerX = 605.0f;
constexpr float kCornerY = 60.0f;

// Short times keep the tests quick, and a fill rate of 1 makes each load succeed. Tests rely on
// the values: Close appears after 1 second and a video lasts 2.
AdsSettings VisibleSettings() {
    AdsSettings settings;
    settings.loadLatencySeconds = 0.5f;
    settings.fillRate = 1.0f;
    settings.interstitialCloseDelaySeconds = 1.0f;
    settings.videoLengthSeconds = 2.0f;
    return settings;
}

/// Test advertisements over a game button that counts its clicks, past the first loads.
struct TestAdsScene : ::testing::Test {
    void SetUp() override {
        engine::GameObject& object = fixture.scene.CreateObject("GameButton");
        object.AddComponent<engine::UIButton>([this](engine::UIButton& button) {
            button.size = {4.0f, 4.0f};
            button.onClick = [this] { ++gameClicks; };
        });
        // Longer than the load delay of 0.5 seconds, so advertisements are ready when a test
        // begins.
        fixture.runner.Seconds(1.0);
    }
    ManagerAds& Ads() { return fixture.Ads(); }

    AdsFixture fixture{false, VisibleSettings()};
    ActionLog actions;
    int gameClicks = 0;
};

TEST_F(TestAdsScene, InterstitialCoversTheGameUntilClosed) {
    fixture.scene.SetTimeScale(0.0f);
    Ads().ShowInterstitial(actions.Interstitial());
    fixture.Frames(1);
    EXPECT_TRUE(fixture.Visible("TestInterstitialAd"));
    EXPECT_TRUE(fixture.Draws("Test advertisement"));
    EXPECT_TRUE(Ads().IsShowingAd());

    fixture.Click(kCentreX, kCentreY);
    EXPECT_EQ(gameClicks, 0) << "a click reached the game through the advertisement";
    EXPECT_FALSE(fixture.Draws("Close")) << "Close offered before the delay";

    fixture.runner.Seconds(1.0);  // real time: the frozen game does not hold it back
    ASSERT_TRUE(fixture.Draws("Close"));
    fixture.Click(kCornerX, kCornerY);
    EXPECT_FALSE(fixture.Visible("TestInterstitialAd"));
    EXPECT_FALSE(Ads().IsShowingAd());
    // The click closes the overlay at once, but the action waits for the next frame, as it does
    // with the scripted networks.
    EXPECT_EQ(actions.interstitialRuns, 0);
    fixture.Frames(1);
    EXPECT_EQ(actions.interstitialRuns, 1);

    // The same point now hits the button, which proves that the earlier click was stopped by the
    // overlay and did not simply miss.
    fixture.Click(kCentreX, kCentreY);
    EXPECT_EQ(gameClicks, 1);
}

TEST_F(TestAdsScene, VideoCountsDownInRealTimeAndRewards) {
    fixture.scene.SetTimeScale(0.0f);
    Ads().ShowRewardedVideo(actions.Rewarded());
    fixture.Frames(1);
    EXPECT_TRUE(fixture.Visible("TestVideoAd"));
    EXPECT_TRUE(fixture.Draws("Test advertisement"));
    // The countdown follows the 2-second length: 2 after the first frame, 1 a second later, and
    // after another second the overlay is gone and the reward paid, all with game time frozen.
    EXPECT_TRUE(fixture.Draws("Reward in 2"));
    fixture.Click(kCentreX, kCentreY);
    EXPECT_EQ(gameClicks, 0);

    fixture.runner.Seconds(1.0);
    EXPECT_TRUE(fixture.Draws("Reward in 1"));
    EXPECT_TRUE(actions.rewarded.empty());
    fixture.runner.Seconds(1.0);
    fixture.Frames(1);
    EXPECT_FALSE(fixture.Visible("TestVideoAd"));
    EXPECT_EQ(actions.rewarded, std::vector<bool>{true});
}

TEST_F(TestAdsScene, SkippedVideoGivesNoReward) {
    Ads().ShowRewardedVideo(actions.Rewarded());
    fixture.Frames(1);
    fixture.Click(kCornerX, kCornerY);
    EXPECT_FALSE(fixture.Visible("TestVideoAd"));
    // Outlasts the 2-second video, so a skipped show that kept counting would add a second value
    // to the list.
    fixture.runner.Seconds(3.0);
    EXPECT_EQ(actions.rewarded, std::vector<bool>{false});
}

TEST_F(TestAdsScene, InterstitialOverAVideoEndsEachShowOnce) {
    Ads().ShowRewardedVideo(actions.Rewarded());
    Ads().ShowInterstitial(actions.Interstitial());
    fixture.runner.Seconds(1.0);
    fixture.Click(kCornerX, kCornerY);  // the interstitial's Close lies over the Skip
    fixture.Frames(1);
    EXPECT_EQ(actions.interstitialRuns, 1);
    EXPECT_TRUE(fixture.Visible("TestVideoAd"));
    EXPECT_TRUE(Ads().IsShowingAd());
    // The video went on counting beneath the interstitial: the 1 second before the click, one
    // frame, and 1.5 seconds here exceed its 2 seconds. IsShowingAd stays true until both shows
    // are over.
    fixture.runner.Seconds(1.5);
    EXPECT_EQ(actions.rewarded, std::vector<bool>{true});
    EXPECT_FALSE(Ads().IsShowingAd());
}

TEST_F(TestAdsScene, BannerIsAStripAlongTheBottomEdge) {
    const std::vector<engine::DrawItem> items =
        engine::BuildDrawList(fixture.scene, *fixture.camera);
    const auto strip = std::find_if(items.begin(), items.end(), [](const engine::DrawItem& item) {
        return item.kind == engine::DrawItem::Kind::Image && item.layer == ad_layers::kBanner;
    });
    ASSERT_NE(strip, items.end());
    // An item's y is its centre, so half the height is taken off and added: the strip runs from
    // 1180 to 1280, 100 units high, across the full width.
    EXPECT_FLOAT_EQ(strip->y - strip->height / 2.0f, 1180.0f);
    EXPECT_FLOAT_EQ(strip->y + strip->height / 2.0f, 1280.0f);
    EXPECT_FLOAT_EQ(strip->width, 720.0f);
    EXPECT_TRUE(fixture.Draws("Test banner"));
    Ads().HideBanner();
    EXPECT_FALSE(fixture.Draws("Test banner"));
}

// With a fill rate of 0 the interstitial request still completes in the next frame, while the
// video's action stays unrun even after longer than a video would last.
TEST(TestAdsFill, UnfilledLoadsShowNothing) {
    AdsSettings settings = VisibleSettings();
    settings.fillRate = 0.0f;
    AdsFixture fixture(false, settings);
    fixture.runner.Seconds(2.0);
    EXPECT_EQ(fixture.Ads().Scripted(), nullptr);
    ActionLog actions;
    fixture.Ads().ShowInterstitial(actions.Interstitial());
    fixture.Ads().ShowRewardedVideo(actions.Rewarded());
    fixture.Frames(1);
    EXPECT_EQ(actions.interstitialRuns, 1);
    EXPECT_FALSE(fixture.Visible("TestInterstitialAd"));
    EXPECT_FALSE(fixture.Visible("TestVideoAd"));
    EXPECT_FALSE(fixture.Draws("Test banner"));
    fixture.runner.Seconds(3.0);
    EXPECT_TRUE(actions.rewarded.empty());
}

TEST(TestAdsFill, FillDrawsNeverChangeTheGamesRandomNumbers) {
    AdsSettings settings = VisibleSettings();
    settings.fillRate = 0.5f;  // every load draws a number
    AdsFixture fixture(false, settings);
    // Read before the first frame so that the start-up loads are covered too. The generator's
    // state must be identical afterwards, or the same seed would deal different pieces depending
    // on advertisements.
    const uint64_t before = fixture.scene.Rng().State();
    fixture.runner.Seconds(2.0);  // the first loads are answered
    ActionLog actions;
    fixture.Ads().ShowInterstitial(actions.Interstitial());
    fixture.runner.Seconds(4.0);
    EXPECT_EQ(fixture.scene.Rng().State(), before)
        << "an advertisement's fill drew from the numbers the pieces are drawn from";
}

}  // namespace
