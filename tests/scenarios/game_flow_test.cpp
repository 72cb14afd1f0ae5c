#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/manager_ads.hpp"
#include "ads/scripted_ads.hpp"
#include "playfield/control_game.hpp"
#include "scenarios/scenario_app.hpp"
#include "store/game_manager.hpp"
#include "store/level_progress.hpp"

namespace {

using scenario::EventCount;
using scenario::json;
using scenario::Menu;
using scenario::ScenarioApp;
using scenario::TempFolder;

// In frames: 7200 / 60 = 120 s. LoseEndless uses it as its limit for filling a board under a fast
// fall.
constexpr int kTwoMinutes = 7200;
constexpr const char* kInGameMenus[] = {"pause", "lost", "win", "gameOver"};
// Where the pause menu's CONTINUE button is, and the Close and Skip buttons of the test ads.
constexpr float kContinueX = 360.0f;
constexpr float kContinueY = 500.0f;
constexpr float kCornerX = 605.0f;
constexpr float kCornerY = 60.0f;

// Chooses the network FlowGame builds. The code touches `app.scriptedAds` under Scripted alone;
// Visible turns on `setup.testAds` and takes its timings from the TestAds settings.
enum class Ads { Scripted, Visible };

std::string AdsName(Ads ads) {
    return ads == Ads::Scripted ? "Scripted" : "Visible";
}

// The in-game menu on screen: "" when none, "many" when more than one.
std::string MenuShown(const json& dump) {
    // Overlapping menus are a failure these tests look for, so the result must tell one menu from
    // several. With pause and lost both on, the first pass stores "pause" and the second turns it
    // into "many"; a third would leave it at "many". Comparing with a single name therefore also
    // proves that the other three menus are hidden.
    std::string shown;
    for (const char* menu : kInGameMenus) {
        if (!Menu(dump, menu)) continue;
        shown = shown.empty() ? menu : "many";
    }
    return shown;
}

/// One game of a folder of levels, on the scripted networks or the visible test ads. An
/// advertisement stays on screen for 8 s: the scripted ones close by themselves, the visible
/// interstitial offers Close after 8 s and the visible video rewards after 8 s.
struct FlowGame {
    /// The visible test ads load in `loadLatency` seconds.
    FlowGame(Ads ads, const std::vector<std::string>& levels, uint64_t seed = 5,
             double loadLatency = 0.5)
        : ads(ads) {
        for (size_t i = 0; i < levels.size(); ++i)
            folder.Write("levels/level0" + std::to_string(i + 1) + ".txt", levels[i]);
        scenario::AppSetup setup;
        setup.seed = seed;
        setup.testAds = ads == Ads::Visible;
        setup.settings = scenario::EditedSettings(folder, [loadLatency](json& settings) {
            settings["TestAds"]["loadLatencySeconds"] = loadLatency;
            settings["TestAds"]["interstitialCloseDelaySeconds"] = 8.0;
            settings["TestAds"]["videoLengthSeconds"] = 8.0;
        });
        game = std::make_unique<ScenarioApp>(folder, setup);
        EXPECT_TRUE(game->Built()) << game->error;
    }

    /// An interstitial and a rewarded video loaded and waiting.
    void LoadAds() {
        if (ads == Ads::Scripted) {
            ScriptedAds& scripted = *game->app.scriptedAds;
            scripted.SetInterstitialLoads(true);
            scripted.SetRewardedLoads(true);
            scripted.SetShowFrames(480);
        }
        game->Frames(60);
    }
    /// Waits the advertisement on screen out (closing a visible interstitial once it offers
    /// Close), then the frame of its action.
    void EndAd() {
        for (int i = 0; i < 900 && Dump()["adShowing"] == true; ++i) {
            const engine::GameObject* close = game->app.scene->Find("Close");
            if (close != nullptr && close->ActiveInHierarchy()) game->Click(kCornerX, kCornerY);
            game->Frames(1);
        }
        EXPECT_EQ(Dump()["adShowing"], false) << "the advertisement never ended";
        game->Frames(1);
    }
    void StartLevel(int level) {
        game->Call("UIHome.ChangeMode", "0");
        game->Call("LevelChange.ChangeLevel", std::to_string(level));
    }
    json Dump() const { return game->Dump(); }
    FlowState Flow() const { return game->Get<ControlGame>().Flow(); }
    bool CountdownRunning() const {
        return game->app.scene->Routines().IsRunning(game->Get<ControlGame>().CountdownRoutine());
    }

    Ads ads;
    // Members are destroyed in reverse order, so `game` goes before the folder it runs on. The
    // quit tests also depend on the two being separate: they reset `game` and launch a second app
    // on the same folder.
    TempFolder folder;
    std::unique_ptr<ScenarioApp> game;
};

class OnBothNetworks : public ::testing::TestWithParam<Ads> {};

std::string NetworkName(const ::testing::TestParamInfo<Ads>& info) {
    return AdsName(info.param);
}

TEST_P(OnBothNetworks, AnAdOnScreenSuspendsTheGameAndItsCountdownAndTakesItsInput) {
    FlowGame f(GetParam(), {scenario::LostSoonLevel()});
    f.LoadAds();
    f.StartLevel(1);
    f.game->Frames(10);
    EXPECT_EQ(f.Dump()["adShowing"], false) << "the banner suspends nothing";
    f.game->Call("ControlGame.Pause");
    const json paused = f.Dump();
    ASSERT_EQ(paused["adShowing"], true);
    // Eight seconds behind the interstitial: the game would have been lost within three seconds
    // and its countdown run down.
    for (int frame = 0; frame < 470; ++frame) {
        if (frame == 100) {
            f.game->Key(engine::Key::Escape);
            f.game->Key(engine::Key::Left);
            f.game->Click(kContinueX, kContinueY);
        }
        f.game->Frames(1);
        const json now = f.Dump();
        ASSERT_EQ(now["adShowing"], true) << "frame " << frame;
        ASSERT_EQ(MenuShown(now), "pause") << "frame " << frame;
        ASSERT_EQ(now["board"], paused["board"]) << "frame " << frame;
        ASSERT_EQ(now["countTime"], 5.0) << "frame " << frame;
    }
    f.EndAd();
    const json closed = f.Dump();
    EXPECT_EQ(MenuShown(closed), "pause") << "input behind the advertisement reached the game";
    EXPECT_EQ(closed["timeScale"], 0.0) << "the pause freezes once its interstitial is done";
    EXPECT_EQ(closed["board"], paused["board"]);

    f.game->Call("ControlGame.Continue");
    ASSERT_GE(f.game->FramesUntil([](const json& d) { return Menu(d, "lost"); },
                                  scenario::kLostSoonFrames),
              0);
    EXPECT_EQ(MenuShown(f.Dump()), "lost");
    f.game->Frames(30);
    const float count = f.game->Get<ControlGame>().countTime;
    f.game->Call("ControlGame.Revival");
    for (int frame = 0; frame < 470; ++frame) {
        f.game->Frames(1);
        ASSERT_EQ(f.game->Get<ControlGame>().countTime, count)
            << "the countdown ran behind the video";
    }
    f.EndAd();
    EXPECT_EQ(f.Flow(), FlowState::Playing) << "the video outlasting the countdown revives";
    EXPECT_EQ(f.Dump()["timeScale"], 1.0);
    EXPECT_FALSE(f.CountdownRunning());
}

// Script calls the operation directly and so passes by the input that an advertisement takes. The
// other three go through the keyboard or pointer, which is why the table expects them to be held
// back.
enum class ContinueBy { Script, Key, Enter, Click };

struct ContinueCase {
    const char* name;
    Ads ads;
    ContinueBy by;
    bool continued;  ///< the Continue reached the game, behind the advertisement
};

class ContinueDuringThePauseAd : public ::testing::TestWithParam<ContinueCase> {};

// The freeze of a pause comes after its ad, so a Continue given meanwhile could be followed by a
// freeze with no menu left to undo it. Either outcome is accepted as long as menu and time scale
// agree: no menu with time at 1, or the pause menu with time at 0.
TEST_P(ContinueDuringThePauseAd, NeverLeavesTheGameFrozenWithoutItsMenu) {
    const ContinueCase& row = GetParam();
    FlowGame f(row.ads, {scenario::PlainLevel()});
    f.LoadAds();
    f.game->Call("UIHome.ChangeMode", "2");
    f.game->Frames(90);  // the first piece is on the board
    f.game->Call("ControlGame.Pause");
    // Half a second into an 8 s advertisement, so the Continue arrives while it is on screen.
    f.game->Frames(30);
    switch (row.by) {
        case ContinueBy::Script:
            f.game->Call("ControlGame.Continue");
            break;
        case ContinueBy::Key:
            f.game->Key(engine::Key::Escape);
            break;
        case ContinueBy::Enter:  // the keyboard's pick of the focused button
            f.game->Key(engine::Key::Down);
            f.game->Key(engine::Key::Enter);
            break;
        case ContinueBy::Click:
            f.game->Click(kContinueX, kContinueY);
            break;
    }
    f.EndAd();
    const json after = f.Dump();
    if (row.continued) {
        EXPECT_EQ(MenuShown(after), "") << row.name;
        EXPECT_EQ(after["timeScale"], 1.0) << row.name << ": frozen with no menu";
        // A time scale of 1 alone would not prove that the game runs. One second covers two fall
        // ticks of 0.5 s, so the pivot must have changed.
        f.game->Frames(60);
        EXPECT_NE(f.Dump()["pivot"], after["pivot"]) << row.name << ": the game runs";
        return;
    }
    EXPECT_EQ(MenuShown(after), "pause") << row.name;
    EXPECT_EQ(after["timeScale"], 0.0) << row.name;
    f.game->Key(engine::Key::Left);
    f.game->Key(engine::Key::Up);
    f.game->Frames(30);
    EXPECT_EQ(f.Dump()["current"], after["current"]) << row.name << ": a frozen piece moved";
    // The same key that the ad swallowed earlier has to work now, which shows that input was
    // returned to the game.
    f.game->Key(engine::Key::Escape);
    EXPECT_EQ(f.Dump()["timeScale"], 1.0) << row.name << ": the pause key continues";
}

// GoogleTest builds the test names from the last argument, so each `name` must be unique here and
// made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Flow, ContinueDuringThePauseAd,
    ::testing::Values(ContinueCase{"ScriptedByScript", Ads::Scripted, ContinueBy::Script, true},
                      ContinueCase{"ScriptedByKey", Ads::Scripted, ContinueBy::Key, false},
                      ContinueCase{"ScriptedByEnter", Ads::Scripted, ContinueBy::Enter, false},
                      ContinueCase{"ScriptedByClick", Ads::Scripted, ContinueBy::Click, false},
                      ContinueCase{"VisibleByScript", Ads::Visible, ContinueBy::Script, true},
                      ContinueCase{"VisibleByKey", Ads::Visible, ContinueBy::Key, false},
                      ContinueCase{"VisibleByEnter", Ads::Visible, ContinueBy::Enter, false},
                      ContinueCase{"VisibleByClick", Ads::Visible, ContinueBy::Click, false}),
    [](const auto& info) { return std::string(info.param.name); });

// With no ad loaded the pause's action still comes a frame late. By then the second Escape has
// already continued the game, and the action must notice that; five frames give it time to run.
TEST(Flow, APauseAnsweredBeforeItsActionRunsFreezesNothing) {
    FlowGame f(Ads::Scripted, {scenario::PlainLevel()});
    f.game->Call("UIHome.ChangeMode", "2");
    f.game->Frames(90);
    f.game->Key(engine::Key::Escape);  // pause and continue between two frames: no ad at all
    f.game->Key(engine::Key::Escape);
    f.game->Frames(5);
    const json after = f.Dump();
    EXPECT_EQ(MenuShown(after), "");
    EXPECT_EQ(after["timeScale"], 1.0) << "frozen with no menu by the pause's late action";
}

// No visible test advertisement is ready before the loss: a pause's interstitial completes a
// frame later.
constexpr double kSlowAdLoads = 30.0;

// The frames from a level start to the lock step that loses it.
int FramesToTheLoss(Ads ads) {
    FlowGame dry(ads, {scenario::LostSoonLevel()}, 5, kSlowAdLoads);
    dry.StartLevel(1);
    return dry.game->FramesUntil([](const json& d) { return Menu(d, "lost"); },
                                 scenario::kLostSoonFrames);
}

TEST_P(OnBothNetworks, ALossReplacesThePauseMenuAndAHiddenMenuDoesNothing) {
    const int toLoss = FramesToTheLoss(GetParam());
    ASSERT_GT(toLoss, 1);
    FlowGame f(GetParam(), {scenario::LostSoonLevel()}, 5, kSlowAdLoads);
    EventCount posts(*f.game, {EventID::GameOver, EventID::Lost});
    f.StartLevel(1);
    f.game->Frames(toLoss - 1);
    f.game->Call("ControlGame.Pause");  // the pause's interstitial completes a frame later
    f.game->Frames(1);
    ASSERT_EQ(posts[EventID::Lost], 1);
    EXPECT_EQ(MenuShown(f.Dump()), "lost") << "the lost menu replaces the pause menu";
    f.game->Frames(3);
    EXPECT_EQ(f.Flow(), FlowState::Lost);

    f.game->Call("ControlGame.Continue");
    f.game->Click(kContinueX, kContinueY);
    f.game->Key(engine::Key::Escape);
    f.game->Frames(2);
    const json lost = f.Dump();
    EXPECT_EQ(MenuShown(lost), "lost");
    EXPECT_EQ(lost["timeScale"], 0.0) << "CONTINUE of the hidden pause menu unfroze the loss";
    ASSERT_GE(f.game->FramesUntil([](const json& d) { return Menu(d, "gameOver"); }, 400), 0);
    f.game->Frames(600);
    EXPECT_EQ(MenuShown(f.Dump()), "gameOver");
    EXPECT_EQ(posts[EventID::GameOver], 1);
    EXPECT_EQ(posts[EventID::Lost], 1);
}

INSTANTIATE_TEST_SUITE_P(Flow, OnBothNetworks, ::testing::Values(Ads::Scripted, Ads::Visible),
                         NetworkName);

TEST(Flow, ALockStepThatWinsAndFillsTheTopRowIsWonAndTheNextLevelRunsOn) {
    FlowGame f(Ads::Scripted, {scenario::WonAndFullLevel(), scenario::PlainLevel()});
    EventCount posts(*f.game, {EventID::Win, EventID::Lost, EventID::GameOver});
    f.StartLevel(1);
    ASSERT_GE(f.game->FramesUntil([](const json& d) { return Menu(d, "win"); }, 200), 0);
    ASSERT_NE(f.Dump()["board"][0], "...........") << "the winning piece is in the top row";
    f.game->Frames(2);
    EXPECT_EQ(MenuShown(f.Dump()), "win");
    EXPECT_EQ(posts[EventID::Lost], 0);
    EXPECT_FALSE(f.CountdownRunning());
    EXPECT_EQ(f.Dump()["unlocked"], 2);

    f.game->Call("ControlGame.NextLevel");
    f.game->Frames(600);
    const json second = f.Dump();
    EXPECT_EQ(second["levelIndex"], 1);
    EXPECT_EQ(MenuShown(second), "") << "an old countdown ended level 2";
    EXPECT_EQ(second["timeScale"], 1.0);
    EXPECT_EQ(posts[EventID::GameOver], 0);
}

// Fast-falls a Classic or Hard mode game until its board is full.
void LoseEndless(FlowGame& f, int mode) {
    f.game->Call("UIHome.ChangeMode", std::to_string(mode));
    // Stays on for the whole game, as nothing calls DecreaseSpeed.
    f.game->Call("ControlGame.IncreaseSpeed");
    // ASSERT needs a void function and leaves only this helper: the failure is recorded, but the
    // calling test carries on.
    ASSERT_GE(f.game->FramesUntil([](const json& d) { return Menu(d, "lost"); }, kTwoMinutes), 0);
}

TEST(Flow, AClassicLossLeftForHardModeEndsTheClassicGameAndNotTheHardModeOne) {
    FlowGame f(Ads::Scripted, {scenario::PlainLevel()});
    EventCount posts(*f.game, {EventID::GameOver});
    LoseEndless(f, 2);
    const int lostScore = f.Dump()["score"];
    ASSERT_GT(lostScore, 0);
    f.game->Call("ControlGame.ReturnHome");
    f.game->Call("UIHome.ChangeMode", "1");
    f.game->Frames(600);
    EXPECT_EQ(MenuShown(f.Dump()), "") << "the Classic countdown ended the Hard mode game";
    EXPECT_EQ(posts[EventID::GameOver], 0);
    EXPECT_NE(f.game->Get<HardModeManager>().GetNextPiece(), -1) << "Hard mode's save is running";
    EXPECT_EQ(f.game->Get<ClassicManager>().GetNextPiece(), -1) << "the lost Classic game ended";
    EXPECT_EQ(f.game->Get<ClassicManager>().GetBest(), lostScore) << "its best recorded";
}

struct LeaveCase {
    const char* name;
    const char* operation;
    const char* argument;
    // False for ReturnHome alone, the one case that ends in `FlowState::Home`.
    bool playing;  ///< a new game runs afterwards
};

class LeavingALostLevel : public ::testing::TestWithParam<LeaveCase> {};

TEST_P(LeavingALostLevel, StopsItsCountdown) {
    const LeaveCase& row = GetParam();
    FlowGame f(Ads::Scripted, {scenario::LostSoonLevel()});
    EventCount posts(*f.game, {EventID::GameOver});
    f.StartLevel(1);
    ASSERT_GE(f.game->FramesUntil([](const json& d) { return Menu(d, "lost"); },
                                  scenario::kLostSoonFrames),
              0);
    f.game->Frames(60);
    f.game->Call(row.operation, row.argument);
    EXPECT_FALSE(f.CountdownRunning()) << row.name;
    EXPECT_EQ(f.game->Get<ControlGame>().countTime, 5.0f) << row.name << ": a whole countdown next";
    // The old countdown would end 4.2 s on; a restarted level, lost again a second or more
    // later, not before 6 s.
    f.game->Frames(300);
    EXPECT_EQ(posts[EventID::GameOver], 0) << row.name;
    EXPECT_NE(Menu(f.Dump(), "gameOver"), true) << row.name;
    EXPECT_EQ(f.Flow() != FlowState::Home, row.playing) << row.name;
}

INSTANTIATE_TEST_SUITE_P(
    Flow, LeavingALostLevel,
    ::testing::Values(LeaveCase{"Restart", "ControlGame.Restart", "", true},
                      LeaveCase{"ReturnHome", "ControlGame.ReturnHome", "", false},
                      LeaveCase{"ClassicPicked", "UIHome.ChangeMode", "2", true},
                      LeaveCase{"LevelPicked", "LevelChange.ChangeLevel", "1", true}),
    [](const auto& info) { return std::string(info.param.name); });

// Won when its first tick clears the full bottom row, with a fall tick every frame after it.
struct WinOnceCase {
    const char* name;
    bool interstitialLoaded;
};

class WonOnce : public ::testing::TestWithParam<WinOnceCase> {};

TEST_P(WonOnce, AWinIsPostedOncePerGameAndAsksForOneAdvertisement) {
    const WinOnceCase& row = GetParam();
    TempFolder folder;
    folder.Write("levels/level01.txt", scenario::WonAtOnceLevel());
    folder.Write("levels/level02.txt", scenario::WonAtOnceLevel());
    scenario::AppSetup setup;
    setup.settings = scenario::EditedSettings(
        folder, [](json& settings) { settings["ControlGame"]["timeToMoveDownLow"] = 0.01; });
    ScenarioApp game(folder, setup);
    ASSERT_TRUE(game.Built()) << game.error;
    ScriptedAds& ads = *game.app.scriptedAds;
    if (row.interstitialLoaded) {
        ads.SetInterstitialLoads(true);
        ads.SetShowFrames(180);
    }
    game.Frames(2);
    EventCount posts(game, {EventID::Win});
    game.Call("UIHome.ChangeMode", "0");
    game.Call("LevelChange.ChangeLevel", "1");
    ASSERT_GE(game.FramesUntil([](const json& d) { return Menu(d, "win"); }, 120), 0);
    game.Frames(300);
    EXPECT_EQ(posts[EventID::Win], 1) << row.name;
    EXPECT_EQ(ads.CountCalls("interstitial.show"), row.interstitialLoaded ? 1 : 0) << row.name;

    game.Call("ControlGame.NextLevel");
    ASSERT_GE(game.FramesUntil([](const json& d) { return Menu(d, "win"); }, 120), 0);
    game.Frames(300);
    EXPECT_EQ(posts[EventID::Win], 2) << row.name << ": the next game is won once too";
}

INSTANTIATE_TEST_SUITE_P(Flow, WonOnce,
                         ::testing::Values(WinOnceCase{"NoAdvertisement", false},
                                           WinOnceCase{"Interstitial", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Flow, StartingALevelFromUnderAGameOverShowsItWithoutMenus) {
    FlowGame f(Ads::Scripted, {scenario::LostSoonLevel(), scenario::PlainLevel()});
    f.game->Get<LevelManager>().SetLevel(1);  // level 1 won: level 2 unlocked
    f.StartLevel(1);
    ASSERT_GE(f.game->FramesUntil([](const json& d) { return Menu(d, "lost"); },
                                  scenario::kLostSoonFrames),
              0);
    f.game->Call("ControlGame.GameOver");
    f.game->Frames(2);
    ASSERT_EQ(MenuShown(f.Dump()), "gameOver");
    f.game->Call("LevelChange.ChangeLevel", "2");
    f.game->Frames(80);  // the first piece enters on the second tick
    const json level = f.Dump();
    EXPECT_EQ(MenuShown(level), "") << "the stale game-over menu covers the new level";
    ASSERT_FALSE(level["current"].empty());
    f.game->Key(engine::Key::Left);
    f.game->Frames(1);
    EXPECT_EQ(f.Dump()["pivot"][0], level["pivot"][0].get<int>() - 1) << "the input reaches it";
}

class QuitDuringALoss : public ::testing::TestWithParam<int> {};

TEST_P(QuitDuringALoss, EndsTheGameSoTheNextLaunchStartsAfresh) {
    const int mode = GetParam();
    FlowGame f(Ads::Scripted, {scenario::PlainLevel()});
    f.game->app.scriptedAds->SetInterstitialLoads(true);  // an ad the quit must not wait for
    LoseEndless(f, mode);
    const int lostScore = f.Dump()["score"];
    f.game->Script("quit\n");
    f.game.reset();

    ScenarioApp relaunched(f.folder);
    ASSERT_TRUE(relaunched.Built()) << relaunched.error;
    EventCount posts(relaunched, {EventID::Lost});
    GameManager& saved = mode == 2 ? static_cast<GameManager&>(relaunched.Get<ClassicManager>())
                                   : static_cast<GameManager&>(relaunched.Get<HardModeManager>());
    EXPECT_EQ(saved.GetNextPiece(), -1) << "mode " << mode << ": the lost game was kept";
    EXPECT_EQ(saved.GetBest(), lostScore) << "mode " << mode;
    relaunched.Call("UIHome.ChangeMode", std::to_string(mode));
    const json start = relaunched.Dump();
    EXPECT_EQ(start["score"], 0) << "mode " << mode;
    EXPECT_EQ(start["board"], json(scenario::EmptyRows())) << "mode " << mode;
    relaunched.Frames(120);
    EXPECT_EQ(posts[EventID::Lost], 0) << "mode " << mode << ": lost again on resuming";
}

INSTANTIATE_TEST_SUITE_P(Flow, QuitDuringALoss, ::testing::Values(1, 2),
                         [](const auto& info) { return info.param == 1 ? "HardMode" : "Classic"; });

TEST(Flow, QuittingWhileTheNewPieceIsInTheTopRowKeepsTheRunningGame) {
    FlowGame f(Ads::Scripted, {scenario::PlainLevel()});
    f.game->Call("UIHome.ChangeMode", "2");
    f.game->Frames(62);  // the second tick has spawned the first piece at the top
    const json running = f.Dump();
    ASSERT_NE(running["board"][0], "...........");
    f.game->Script("quit\n");
    f.game.reset();

    ScenarioApp relaunched(f.folder);
    ASSERT_TRUE(relaunched.Built()) << relaunched.error;
    EXPECT_NE(relaunched.Get<ClassicManager>().GetNextPiece(), -1) << "a running game was ended";
    EXPECT_EQ(relaunched.Get<ClassicManager>().GetBest(), 0);
    relaunched.Call("UIHome.ChangeMode", "2");
    EXPECT_EQ(relaunched.Dump()["board"], running["board"]) << "it resumes";
}

// The fallback network reports Failed for every show; its "video" placement looks ready.
void FailTheFallback(FlowGame& f) {
    // Needs a game on the scripted network. The tests using this do not call LoadAds, so no
    // interstitial has been loaded for them.
    ScriptedAds& ads = *f.game->app.scriptedAds;
    ads.SetFallbackReady(kVideoPlacement, true);
    ads.SetFallbackResult(ShowResult::Failed);
}

TEST(FailedInterstitial, StillFreezesThePause) {
    FlowGame f(Ads::Scripted, {scenario::LostSoonLevel()});
    FailTheFallback(f);
    f.StartLevel(1);
    f.game->Frames(10);
    f.game->Call("ControlGame.Pause");
    // The loss would come by then had the pause not frozen the game.
    f.game->Frames(scenario::kLostSoonFrames);
    const json paused = f.Dump();
    EXPECT_EQ(MenuShown(paused), "pause");
    EXPECT_EQ(paused["timeScale"], 0.0);
}

TEST(FailedInterstitial, StillUnlocksTheNextLevelAfterAWin) {
    FlowGame f(Ads::Scripted, {scenario::WonAtOnceLevel(), scenario::PlainLevel()});
    FailTheFallback(f);
    f.StartLevel(1);
    ASSERT_GE(f.game->FramesUntil([](const json& d) { return Menu(d, "win"); }, 120), 0);
    // A few frames for the failed show to be answered; the unlocking and the freeze are expected
    // after that.
    f.game->Frames(5);
    const json won = f.Dump();
    EXPECT_EQ(won["unlocked"], 2);
    EXPECT_EQ(won["timeScale"], 0.0) << "the game runs on under the win menu";
}

TEST(FailedInterstitial, StillEndsTheGameOver) {
    FlowGame f(Ads::Scripted, {scenario::PlainLevel()});
    FailTheFallback(f);
    LoseEndless(f, 2);
    const int lostScore = f.Dump()["score"];
    f.game->Call("ControlGame.GameOver");
    f.game->Frames(5);
    EXPECT_EQ(MenuShown(f.Dump()), "gameOver");
    EXPECT_EQ(f.game->Get<ClassicManager>().GetNextPiece(), -1) << "the saved game is finished";
    EXPECT_EQ(f.game->Get<ClassicManager>().GetBest(), lostScore);
}

}  // namespace
