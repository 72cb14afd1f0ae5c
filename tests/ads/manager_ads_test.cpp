#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads_fixture.hpp"

namespace {

using ads_testing::ActionLog;
using ads_testing::AdsFixture;
using Calls = std::vector<std::string>;

/// The scripted facade past its first frame, with the start-up calls cleared.
struct ScriptedAdsTest : ::testing::Test {
    // Clearing after the first frame makes the counts in these tests start from zero, so a single
    // "interstitial.create" found later is the reload and not the start-up request.
    void SetUp() override {
        fixture.Frames(1);
        fixture.networks->ClearCalls();
    }
    ManagerAds& Ads() { return fixture.Ads(); }
    ScriptedAds& Networks() { return *fixture.networks; }

    AdsFixture fixture{true};
    ActionLog actions;
};

// The list is compared whole and in order, so an extra, missing or reordered start-up call fails
// here. The fallback network is initialised last, after the three primary formats have been
// requested.
TEST(ManagerAdsStart, FirstFrameInitialisesNetworksAndPreloads) {
    AdsFixture fixture(true);
    fixture.Frames(1);
    EXPECT_EQ(fixture.Ads().Scripted(), fixture.networks);
    EXPECT_EQ(fixture.networks->Calls(), (Calls{
                                             "primary.init test-app-id",
                                             "rewarded.load test-rewarded-id",
                                             "banner.create test-banner-id smart",
                                             "banner.load",
                                             "interstitial.create test-interstitial-id",
                                             "interstitial.load",
                                             "fallback.init test-game-id",
                                         }));
}

TEST(ManagerAdsStart, NoStartBannerAndUnsupportedFallbackAreLeftOut) {
    AdsSettings settings;
    settings.isStartBanner = false;
    settings.ID_REWARD = "reward-7";
    AdsFixture fixture(true, settings);
    // Has to come before the first frame, since that is when the facade decides which networks to
    // initialise. The expected list then lacks both banner calls and "fallback.init", while the
    // changed reward ID reaches the load call.
    fixture.networks->SetFallbackSupported(false);
    fixture.Frames(1);
    EXPECT_EQ(fixture.networks->Calls(), (Calls{
                                             "primary.init test-app-id",
                                             "rewarded.load reward-7",
                                             "interstitial.create test-interstitial-id",
                                             "interstitial.load",
                                         }));
}

TEST(ManagerAdsStart, SecondFacadeDestroysItself) {
    AdsFixture fixture(true);
    ManagerAds* first = &fixture.Ads();
    // Puts a second facade into the same scene. After one frame a single one is live and the
    // static instance still points at the first, so a repeated set-up cannot take over from a
    // facade that callers already use.
    AddAds(fixture.scene, AdsSettings{}, true);
    fixture.Frames(1);
    EXPECT_EQ(&fixture.Ads(), first);
    int live = 0;
    fixture.scene.ForEach<ManagerAds>([&](ManagerAds&) { ++live; });
    EXPECT_EQ(live, 1);
}

// With no advertisement to show, the action still runs, but one frame later and not within the
// request. Callers therefore do not get their action called back while they are still inside
// ShowInterstitial. The three further frames show that the pending action is cleared once it has
// run.
TEST_F(ScriptedAdsTest, InterstitialWithNothingLoadedCompletesOnTheNextFrame) {
    Ads().ShowInterstitial(actions.Interstitial());
    EXPECT_EQ(actions.interstitialRuns, 0) << "ran inside the request";
    fixture.Frames(1);
    EXPECT_EQ(actions.interstitialRuns, 1);
    fixture.Frames(3);
    EXPECT_EQ(actions.interstitialRuns, 1);
}

// There is room for one pending interstitial action. The later request overwrites it, and the
// first action is dropped without being run, so a caller cannot count on its action when another
// request follows in the same frame.
TEST_F(ScriptedAdsTest, SecondRequestInAFrameReplacesTheFirst) {
    int first = 0;
    int second = 0;
    Ads().ShowInterstitial([&] { ++first; });
    Ads().ShowInterstitial([&] { ++second; });
    fixture.Frames(5);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(ScriptedAdsTest, LoadedInterstitialRunsTheActionAfterItClosesAndReloads) {
    Networks().SetInterstitialLoads(true);
    Networks().SetShowFrames(3);
    // Answers the load requested at start-up: the call list below holds no other load before the
    // show.
    fixture.Frames(1);
    Ads().ShowInterstitial(actions.Interstitial());
    EXPECT_TRUE(Ads().IsShowingAd());
    fixture.Frames(3);  // closes on the third frame
    EXPECT_FALSE(Ads().IsShowingAd());
    EXPECT_EQ(actions.interstitialRuns, 0);
    // The action comes one frame after the closing. With a show of 3 frames, the advertisement
    // closes in frame 3 and the action runs in frame 4, when IsShowingAd is already false.
    fixture.Frames(1);
    EXPECT_EQ(actions.interstitialRuns, 1);
    // The shown interstitial is destroyed before its successor is created and loaded, so each
    // interstitial object serves one show.
    EXPECT_EQ(Networks().Calls(), (Calls{
                                      "interstitial.show",
                                      "interstitial.destroy",
                                      "interstitial.create test-interstitial-id",
                                      "interstitial.load",
                                  }));
}

TEST(ManagerAdsRewarded, PrimaryVideoRunsTheActionOnceWithItsOutcome) {
    struct Case {
        const char* name;
        RewardedOutcome outcome;
        bool expected;
    };
    for (const Case& row : {Case{"watched", RewardedOutcome::Reward, true},
                            Case{"closed early", RewardedOutcome::Close, false}}) {
        // Each row has a scene, and so a facade, of its own.
        AdsFixture local(true);
        ScriptedAds& networks = *local.networks;
        networks.SetRewardedLoads(true);
        networks.SetRewardedOutcome(row.outcome);
        // The first frame sends the load request and the second leaves the video available.
        local.Frames(2);
        ASSERT_TRUE(local.Ads().IsRewardVideoAvailable()) << row.name;
        ActionLog log;
        // Taken just before the show because the start-up load is already in the count; only a
        // rise above this value proves a reload.
        const int loadsBefore = networks.CountCalls("rewarded.load");
        local.Ads().ShowRewardedVideo(log.Rewarded());
        EXPECT_TRUE(local.Ads().IsShowingAd()) << row.name;
        local.Frames(1);
        EXPECT_TRUE(log.rewarded.empty()) << row.name << ": ran in the frame of the closing";
        local.Frames(4);
        // Comparing the whole vector checks two things at once: the action ran exactly once, and
        // it received the value for this outcome. Closing early still runs the action, with false,
        // so the caller learns that the show is over.
        EXPECT_EQ(log.rewarded, std::vector<bool>{row.expected}) << row.name;
        EXPECT_FALSE(local.Ads().IsShowingAd()) << row.name;
        EXPECT_GT(networks.CountCalls("rewarded.load"), loadsBefore) << row.name << ": no reload";
    }
}

// No primary video is loaded here, so the ready fallback placement is used. Both rows share one
// fixture, which is why the calls are cleared and a new ActionLog is made for each: the second row
// would otherwise see the first row's show and value.
TEST_F(ScriptedAdsTest, FallbackVideoResultDecidesTheReward) {
    struct Case {
        ShowResult result;
        bool expected;
    };
    for (const Case& row : {Case{ShowResult::Skipped, false}, Case{ShowResult::Finished, true}}) {
        const auto name = "result " + std::to_string(static_cast<int>(row.result));
        Networks().SetFallbackReady(kRewardedVideoPlacement, true);
        Networks().SetFallbackResult(row.result);
        Networks().ClearCalls();
        ActionLog log;
        Ads().ShowRewardedVideo(log.Rewarded());
        fixture.Frames(3);
        EXPECT_EQ(log.rewarded, std::vector<bool>{row.expected}) << name;
        EXPECT_EQ(Networks().Calls(),
                  (Calls{"fallback.show rewardedVideo", "rewarded.load test-rewarded-id"}))
            << name << ": a new primary video is requested";
    }
}

// Unlike an interstitial, a rewarded request with nothing to show is dropped: its action does not
// run, not even with false. Code that waits for the action has to ask IsRewardVideoAvailable
// first.
TEST_F(ScriptedAdsTest, NoVideoAnywhereLeavesTheActionUnrun) {
    EXPECT_FALSE(Ads().IsRewardVideoAvailable());
    Ads().ShowRewardedVideo(actions.Rewarded());
    fixture.Frames(10);
    EXPECT_TRUE(actions.rewarded.empty());
    EXPECT_FALSE(Ads().IsShowingAd());
}

// Both requests are made in the same frame and do not replace each other, so the two kinds keep
// separate pending actions. A failed interstitial counts as finished because the game is waiting
// behind it, while a failed video leaves its action unrun. Neither leaves the facade believing
// that an advertisement is still showing.
TEST_F(ScriptedAdsTest, FallbackFailureCompletesTheInterstitialButNotTheVideo) {
    Networks().SetFallbackReady(kVideoPlacement, true);
    Networks().SetFallbackReady(kRewardedVideoPlacement, true);
    Networks().SetFallbackResult(ShowResult::Failed);
    Ads().ShowInterstitial(actions.Interstitial());
    Ads().ShowRewardedVideo(actions.Rewarded());
    EXPECT_TRUE(Ads().IsShowingAd());
    fixture.Frames(10);
    EXPECT_EQ(actions.interstitialRuns, 1) << "a pause, win or game over must not wait forever";
    EXPECT_TRUE(actions.rewarded.empty()) << "no reward for a video that failed";
    EXPECT_FALSE(Ads().IsShowingAd());
    EXPECT_EQ(Networks().CountCalls("interstitial.create"), 1) << "reloaded as after a skip";
}

TEST_F(ScriptedAdsTest, FallbackInterstitialSkippedOrFinishedCompletesAndReloads) {
    Networks().SetFallbackReady(kVideoPlacement, true);
    // A skipped fallback interstitial is treated as a finished one by the game: its action runs
    // and the primary interstitial is created anew.
    Networks().SetFallbackResult(ShowResult::Skipped);
    Ads().ShowInterstitial(actions.Interstitial());
    fixture.Frames(2);
    EXPECT_EQ(actions.interstitialRuns, 1);
    EXPECT_EQ(Networks().CountCalls("interstitial.create"), 1);
}

// Checks the scene's clocks over the four pairings of format and network. During a show, game time
// and real time stand still while wall time goes on. The banner is up before the show begins,
// which separates the effect of a full-screen show from that of having any advertisement on
// screen.
TEST(ManagerAdsSuspension, AFullScreenShowHoldsGameAndRealTimeUntilItEndsAndABannerDoesNot) {
    struct Case {
        const char* name;
        bool video;     ///< a rewarded video, else an interstitial
        bool fallback;  ///< from the fallback network, else the primary one
    };
    for (const Case& row :
         {Case{"interstitial", false, false}, Case{"video", true, false},
          Case{"fallback video", false, true}, Case{"fallback rewarded video", true, true}}) {
        AdsFixture local(true);  // with its banner shown on the first frame
        ScriptedAds& networks = *local.networks;
        // Matches the ten frames stepped below, so the clocks are read in the very frame in which
        // the show ends.
        networks.SetShowFrames(10);
        networks.SetBannerLoads(true);
        // For each row one network has advertisements and the other has none, so the row's request
        // can only be served by the network it names.
        networks.SetInterstitialLoads(!row.fallback);
        networks.SetRewardedLoads(!row.fallback);
        networks.SetFallbackReady(kVideoPlacement, row.fallback);
        networks.SetFallbackReady(kRewardedVideoPlacement, row.fallback);
        local.Frames(3);
        EXPECT_FALSE(local.scene.Suspended()) << row.name << ": the banner suspends nothing";
        ActionLog log;
        if (row.video) {
            local.Ads().ShowRewardedVideo(log.Rewarded());
        } else {
            local.Ads().ShowInterstitial(log.Interstitial());
        }
        const engine::Clock& clock = local.scene.GetClock();
        const double game = clock.GameTime();
        const double real = clock.RealTime();
        const double wall = clock.WallTime();
        local.Frames(10);  // the show ends in the tenth frame
        // Exact equality is meant: held clocks must not move even by a rounding error. It is
        // checked after the closing frame, so that frame adds nothing either, and time starts
        // again with the next one.
        EXPECT_EQ(clock.GameTime(), game) << row.name;
        EXPECT_EQ(clock.RealTime(), real) << row.name;
        EXPECT_GT(clock.WallTime(), wall) << row.name << ": the advertisement's own time";
        EXPECT_FALSE(local.scene.Suspended()) << row.name << ": resumed at its end";
        local.Frames(1);
        EXPECT_GT(clock.RealTime(), real) << row.name;
        // Only one kind is requested in a row, so the sum is 1 when that action has run once and
        // the other not at all.
        EXPECT_EQ(log.interstitialRuns + static_cast<int>(log.rewarded.size()), 1) << row.name;
    }
}

// Follows the load count through a whole cycle. Automatic retries are limited to two after a
// request and are used up by failures; a request made by hand still goes out afterwards but gets
// no retries of its own. A successful load makes the retries available again.
TEST(ManagerAdsRetry, ThreeFailedLoadsStopAutomaticLoadingUntilASuccess) {
    AdsFixture fixture(true);
    ScriptedAds& networks = *fixture.networks;
    networks.SetRewardedLoads(false);
    fixture.Frames(10);
    EXPECT_EQ(networks.CountCalls("rewarded.load"), 3) << "the first request and two retries";

    fixture.Ads().RequestRewardBasedVideo();
    fixture.Frames(10);
    EXPECT_EQ(networks.CountCalls("rewarded.load"), 4) << "no retry before a success";

    networks.SetRewardedLoads(true);
    // The fifth request is the first to succeed.
    fixture.Ads().RequestRewardBasedVideo();
    fixture.Frames(2);
    ASSERT_TRUE(fixture.Ads().IsRewardVideoAvailable());

    // After a success the retries are available again: the reload after the closing and two
    // more.
    networks.SetRewardedLoads(false);
    networks.SetRewardedOutcome(RewardedOutcome::Close);
    fixture.Ads().ShowRewardedVideo([](bool) {});
    fixture.Frames(10);
    // Five requests came before the show: three at start-up and two by hand. The reload after the
    // closing and its two retries add three, which makes eight.
    EXPECT_EQ(networks.CountCalls("rewarded.load"), 5 + 3);
}

// In the Windows editor both actions run inside the request itself, and the video pays its reward
// without a show. This is the one case where a caller's action runs before the request returns.
TEST(ManagerAdsEditor, BothRequestsCompleteAtOnce) {
    AdsFixture fixture(true);
    // The interstitial is loaded on purpose: the absence of a show call then comes from the editor
    // path and not from a lack of advertisements.
    fixture.networks->SetInterstitialLoads(true);
    fixture.Frames(2);
    fixture.Platform().SetEditorOnWindows(true);
    ActionLog log;
    fixture.Ads().ShowInterstitial(log.Interstitial());
    fixture.Ads().ShowRewardedVideo(log.Rewarded());
    EXPECT_EQ(log.interstitialRuns, 1);
    EXPECT_EQ(log.rewarded, std::vector<bool>{true});
    // Gives a wrongly kept pending action the chance to run again.
    fixture.Frames(5);
    EXPECT_EQ(log.interstitialRuns, 1) << "ran a second time";
    EXPECT_EQ(log.rewarded.size(), 1u);
    EXPECT_EQ(fixture.networks->CountCalls("interstitial.show"), 0);
}

TEST(ManagerAdsTimeScale, CompletionsRunWhileTheGameIsFrozen) {
    AdsFixture fixture(true);
    fixture.networks->SetRewardedLoads(true);
    fixture.Frames(2);
    // A time scale of zero stops game time, as in a paused game. Completions must not depend on
    // it, or a game that pauses itself for an advertisement would wait for its own action without
    // end. The last check confirms that game time stayed frozen throughout.
    fixture.scene.SetTimeScale(0.0f);
    const double frozenAt = fixture.scene.GetClock().GameTime();
    ActionLog log;
    fixture.Ads().ShowInterstitial(log.Interstitial());
    fixture.Frames(1);
    EXPECT_EQ(log.interstitialRuns, 1);
    fixture.Ads().ShowRewardedVideo(log.Rewarded());
    fixture.Frames(2);
    EXPECT_EQ(log.rewarded, std::vector<bool>{true});
    EXPECT_EQ(fixture.scene.GetClock().GameTime(), frozenAt);
}

TEST(ManagerAdsBanner, HidingAnUnloadedBannerDropsItAndALoadedOneIsHidden) {
    AdsFixture fixture(true);
    ScriptedAds& networks = *fixture.networks;
    fixture.Frames(1);
    networks.ClearCalls();
    // The start-up banner has not loaded yet, so hiding it destroys it, and showing it again needs
    // a new banner and a new load.
    fixture.Ads().HideBanner();
    fixture.Ads().ShowBanner();
    EXPECT_EQ(networks.Calls(),
              (Calls{"banner.destroy", "banner.create test-banner-id smart", "banner.load"}));

    networks.SetBannerLoads(true);
    // Lets the load requested by ShowBanner above succeed. From here on hiding keeps the banner,
    // so showing it again costs no further request.
    fixture.Frames(1);
    networks.ClearCalls();
    fixture.Ads().HideBanner();
    fixture.Ads().ShowBanner();
    EXPECT_EQ(networks.Calls(), (Calls{"banner.hide", "banner.show"}));
}

TEST(ManagerAdsStore, RateAndMoreOpenStorePagesAndShareDoesNothing) {
    AdsSettings settings;
    settings.ID_MORE = "Boxfall+Makers";
    AdsFixture fixture(true, settings);
    fixture.Frames(1);
    fixture.Platform().SetAppIdentifier("org.example.boxfall");
    fixture.Ads().RateApp();
    fixture.Ads().MoreGame();
    fixture.Ads().ShareApp();
    // The first address takes its ID from the platform's application identifier, the second from
    // ID_MORE with its plus sign unchanged. Two entries in all show that ShareApp opened nothing.
    EXPECT_EQ(fixture.Platform().Opened(),
              (Calls{"https://play.google.com/store/apps/details?id=org.example.boxfall",
                     "https://play.google.com/store/apps/developer?id=Boxfall+Makers"}));
}

}  // namespace
