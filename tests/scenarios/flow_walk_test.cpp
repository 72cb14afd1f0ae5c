#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "ads/manager_ads.hpp"
#include "ads/scripted_ads.hpp"
#include "playfield/control_game.hpp"
#include "scenarios/scenario_app.hpp"
#include "screens/control_ui.hpp"
#include "screens/ui_ingame.hpp"
#include "support/control_game_probe.hpp"

namespace {

using scenario::json;
using scenario::ScenarioApp;
using scenario::TempFolder;

// A null reference counts as not visible. An object that is active itself but sits under an
// inactive parent is not visible either.
bool Visible(const engine::Ref<engine::GameObject>& object) {
    return object && object->ActiveInHierarchy();
}

// Canvas points worth a tap: the menu buttons of every menu, the pause button, the home
// panel's mode buttons, list cells and the corner of the test advertisements.
constexpr std::pair<float, float> kTaps[] = {
    {360, 500}, {360, 560}, {360, 620}, {360, 660}, {360, 680}, {360, 740}, {360, 780},
    {641, 50},  {360, 520}, {360, 800}, {112, 250}, {236, 250}, {360, 250}, {605, 60},
};
constexpr const char* kKeys[] = {"escape", "left", "right", "up", "down", "c", "enter", "space"};
constexpr const char* kCommands[] = {"Pause",         "Continue", "Restart",  "ReturnHome",
                                     "NextLevel",     "Revival",  "GameOver", "IncreaseSpeed",
                                     "DecreaseSpeed", "Rotate",   "Hold",     "StopHorizontal"};
// The index of IncreaseSpeed in kCommands. Everything from there on is sent only during play, so a
// command added or moved in that array may change this number.
constexpr size_t kFirstPlayControl = 7;

/// The rules of the game flow, checked after every frame of a walk: what "Done" promises.
class FlowRules {
public:
    /// Watches the events of a newly launched app.
    void Watch(engine::Scene& scene, int launch) {
        scene_ = &scene;
        launch_ = launch;
        countdowns_.clear();
        ControlGame& game = scene.Get<ControlGame>();
        auto hook = [&game](EventID id, std::function<void()> run) {
            Observer::RegisterListener(game, id, Observer::MakeCallback(game, "rules", run));
        };
        hook(EventID::GameOver, [this, &game] {
            const auto key = std::make_pair(launch_, ControlGameProbe::GameNumber(game));
            if (++gameOvers_[key] > 1) Fail("GameOver posted twice for one game");
            lostGame_[game.gameMode] = key;
        });
        hook(EventID::Lost, [this, &game] {
            lostGame_[game.gameMode] = std::make_pair(launch_, ControlGameProbe::GameNumber(game));
        });
        hook(EventID::Restart, [this, &game] { restartedNow_.insert(game.gameMode); });
    }

    /// The rules of one frame.
    void CheckFrame(engine::Scene& scene) {
        const UIIngame& ui = scene.Get<UIIngame>();
        const ControlGame& game = scene.Get<ControlGame>();
        const int menus = Visible(ui.pauseMenu) + Visible(ui.lostMenu) + Visible(ui.winMenu) +
                          Visible(ui.gameOverMenu);
        if (menus > 1) Fail("more than one in-game menu");
        const ManagerAds* ads = scene.Find<ManagerAds>();
        const bool adShowing = ads != nullptr && ads->IsShowingAd();
        const engine::RoutineHandle countdown = game.CountdownRoutine();
        if (countdown) countdowns_.insert(countdown.id);
        std::erase_if(countdowns_, [&](uint64_t id) { return !scene.Routines().IsRunning({id}); });
        const auto running = countdowns_.size();
        if (running > 1) Fail("two countdowns running");
        const ControlUI* layers = scene.Find<ControlUI>();
        const bool onScreen =
            Visible(game.playField) && layers != nullptr && Visible(layers->IngameMenu);
        if (onScreen && scene.TimeScale() == 0.0f && menus == 0 && running == 0 && !adShowing) {
            Fail("frozen with no menu, countdown or advertisement");
        }
        // A frame runs under a menu when the menu was up as it began and game time passed.
        const bool ran = scene.GetClock().DeltaTime() > 0.0;
        framesUnderMenu_ = menuBefore_ && ran ? framesUnderMenu_ + 1 : 0;
        if (framesUnderMenu_ > 1) Fail("the game ran two frames under the pause, win or over menu");
        AfterCommand(scene);
    }

    /// The rules that hold between frames too.
    void AfterCommand(engine::Scene& scene) {
        const UIIngame& ui = scene.Get<UIIngame>();
        menuBefore_ = Visible(ui.pauseMenu) || Visible(ui.winMenu) || Visible(ui.gameOverMenu);
        CheckSaves(scene);
    }

private:
    /// A saved game is marked finished only by a restart or by the end of a lost game of its
    /// mode.
    void CheckSaves(engine::Scene& scene) {
        const std::pair<GameMode, const char*> saves[] = {
            {GameMode::Classic, "NextPiece"}, {GameMode::HardMode, "TestHardMode222222NextPiece"}};
        for (const auto& [mode, key] : saves) {
            const bool finished = scene.Store().GetInt(key) == -1;
            const bool was = finished_.contains(mode) ? finished_[mode] : finished;
            if (finished && !was && !restartedNow_.contains(mode) && !lostGame_.contains(mode)) {
                Fail("the saved game of mode " + std::to_string(static_cast<int>(mode)) +
                     " marked finished with no restart or loss of that mode");
            }
            finished_[mode] = finished;
        }
        restartedNow_.clear();
        // A lost game's allowance lasts until a new game of its mode is in play.
        const ControlGame& game = scene.Get<ControlGame>();
        const auto it = lostGame_.find(game.gameMode);
        const auto current = std::make_pair(launch_, ControlGameProbe::GameNumber(game));
        if (it != lostGame_.end() && it->second != current && game.Flow() == FlowState::Playing)
            lostGame_.erase(it);
    }

public:
    /// Nothing in the flow has cause to warn: a warning is a fault found.
    void Warned(const std::string& line) { Fail("warning: " + line); }
    const std::vector<std::string>& Failures() const { return failures_; }
    // Each step of a walk adds two notes, the command and its frames, so 40 notes cover about the
    // last twenty steps.
    void Note(std::string step) {
        recent_.push_back(std::move(step));
        if (recent_.size() > 40) recent_.pop_front();
    }

private:
    void Fail(const std::string& rule) {
        if (failures_.size() >= 5) return;
        const ControlGame& game = scene_->Get<ControlGame>();
        const json dump = DumpState(game.GetScene());
        std::ostringstream message;
        message << rule << " in flow state " << static_cast<int>(game.Flow()) << ", mode "
                << dump["gameMode"] << ", level " << dump["levelIndex"] << ", menus "
                << dump["menus"] << ", time scale " << dump["timeScale"] << ", ad "
                << dump["adShowing"] << ", after:";
        for (const std::string& step : recent_)
            message << "\n  " << step;
        failures_.push_back(message.str());
    }

    engine::Scene* scene_ = nullptr;  ///< the launch watched
    int launch_ = 0;
    // Ids of countdowns seen and not yet ended; more than one after the clean-up in CheckFrame is
    // a failure.
    std::set<uint64_t> countdowns_;
    std::map<std::pair<int, uint32_t>, int> gameOvers_;
    // For each mode, the launch and number of its last lost game, kept until a new game of that
    // mode is in play.
    std::map<GameMode, std::pair<int, uint32_t>> lostGame_;
    std::set<GameMode> restartedNow_;
    // Whether each mode's save was finished at the last check. It is kept across launches, so a
    // save changed during a quit or a launch is noticed as well.
    std::map<GameMode, bool> finished_;
    int framesUnderMenu_ = 0;
    bool menuBefore_ = false;
    std::deque<std::string> recent_;
    std::vector<std::string> failures_;
};

// One walk: commands is the number of steps that did something, and testAds chooses the visible
// test advertisements in place of the scripted ones.
struct WalkCase {
    const char* name;
    bool testAds;
    int commands;
    uint32_t seed;
};

/// A seeded walk through the flow: commands, keys, taps, advertisement outcomes, frames
/// between them, and now and then the program quit and started again on its store.
class FlowWalk {
public:
    explicit FlowWalk(const WalkCase& walk) : walk_(walk), random_(walk.seed) {
        folder_.Write("levels/level01.txt", scenario::WonAtOnceLevel());
        folder_.Write("levels/level02.txt", scenario::LostSoonLevel());
        folder_.Write("levels/level03.txt", scenario::WonAndFullLevel());
        folder_.Write("levels/level04.txt", scenario::PlainLevel());
        Launch();
    }

    const std::vector<std::string>& Run() {
        int commands = 0;
        while (commands < walk_.commands && rules_.Failures().empty()) {
            const std::string step = Command();
            // A draw that chose nothing is not counted, noted or checked, so the walk still makes
            // its full number of real steps.
            if (step.empty()) continue;
            ++commands;
            rules_.Note(step);
            // Checked before any frame runs, so a menu opened by the command already counts as up
            // when the next frame begins. The scene is looked up again because the command may
            // have replaced the whole app.
            rules_.AfterCommand(*game_->app.scene);
            // Short runs are the most likely, as they put commands close together. A 0 lets two
            // commands fall between the same two frames, and 200 gives longer waits time to end.
            const int frames = Pick({0, 1, 1, 2, 3, 5, 10, 20, 60, 200});
            rules_.Note("frames " + std::to_string(frames));
            for (int f = 0; f < frames && rules_.Failures().empty(); ++f) {
                game_->Frames(1);
                rules_.CheckFrame(*game_->app.scene);
            }
        }
        return rules_.Failures();
    }

private:
    void Launch() {
        ++launch_;
        scenario::AppSetup setup;
        setup.seed = walk_.seed + static_cast<uint32_t>(launch_);
        setup.testAds = walk_.testAds;
        game_ = std::make_unique<ScenarioApp>(folder_, setup);
        ASSERT_TRUE(game_->Built()) << game_->error;
        game_->app.scene->GetLog().SetSink(
            [this](engine::LogLevel, std::string_view line) { rules_.Warned(std::string(line)); });
        rules_.Watch(*game_->app.scene, launch_);
    }

    template <class T, size_t N>
    T PickFrom(const T (&choices)[N]) {
        // A plain remainder is used on purpose in place of a standard distribution. The numbers of
        // mt19937 are fixed by the C++ standard but the results of its distributions are not, so
        // one seed gives one walk on every platform.
        return choices[random_() % N];
    }
    template <class T>
    T Pick(std::initializer_list<T> choices) {
        return choices.begin()[random_() % choices.size()];
    }

    /// One command of the walk, as a line for the failure message; empty when it chose none.
    std::string Command() {
        engine::Scene& scene = *game_->app.scene;
        switch (random_() % (walk_.testAds ? 7u : 8u)) {
            case 0:
            case 1: {
                const size_t index = random_() % std::size(kCommands);
                const std::string name = kCommands[index];
                // The play controls only in play: outside a game they are not the flow's to
                // settle.
                const bool control = index >= kFirstPlayControl;
                if (control && scene.Get<ControlGame>().Flow() != FlowState::Playing) return {};
                game_->Call("ControlGame." + name);
                return name;
            }
            case 2: {
                const int mode = Pick({0, 1, 2, 0, -1, -2});
                if (mode == -1) {
                    game_->Call("UIHome.BackToChangeMode");
                    return "BackToChangeMode";
                }
                if (mode == -2) {
                    const std::string level = std::to_string(Pick({1, 2, 3, 4}));
                    game_->Call("LevelChange.ChangeLevel", level);
                    return "ChangeLevel " + level;
                }
                game_->Call("UIHome.ChangeMode", std::to_string(mode));
                return "ChangeMode " + std::to_string(mode);
            }
            case 3: {
                const std::string key = PickFrom(kKeys);
                game_->Key(engine::KeyFromName(key));
                return "key " + key;
            }
            case 4:
            case 5: {
                const auto [x, y] = PickFrom(kTaps);
                game_->Click(x, y);
                return "click " + std::to_string(static_cast<int>(x)) + " " +
                       std::to_string(static_cast<int>(y));
            }
            case 6:
                if (random_() % 12 != 0) return {};
                QuitGame(scene);
                game_.reset();
                Launch();
                return "quit and launch";
            default:
                return AdOutcome();
        }
    }

    std::string AdOutcome() {
        ScriptedAds& ads = *game_->app.scriptedAds;
        // Drawn before the kind is known and even where it goes unused, so it is part of the
        // random sequence. Moving it would change the walk that a seed gives.
        const bool yes = random_() % 2 == 0;
        switch (random_() % 7) {
            case 0:
                ads.SetInterstitialLoads(yes);
                return std::string("ads interstitial ") + (yes ? "loaded" : "failed");
            case 1:
                ads.SetRewardedLoads(yes);
                return std::string("ads rewarded ") + (yes ? "loaded" : "failed");
            case 2:
                ads.SetRewardedOutcome(yes ? RewardedOutcome::Reward : RewardedOutcome::Close);
                return std::string("ads rewarded ") + (yes ? "reward" : "close");
            case 3:
                ads.SetFallbackReady(kVideoPlacement, yes);
                return std::string("ads fallback video ") + (yes ? "ready" : "none");
            case 4:
                ads.SetFallbackReady(kRewardedVideoPlacement, yes);
                return std::string("ads fallback rewardedVideo ") + (yes ? "ready" : "none");
            case 5: {
                // Three outcomes are possible here, so this draws again instead of using the
                // two-way choice above.
                const ShowResult result =
                    Pick({ShowResult::Failed, ShowResult::Skipped, ShowResult::Finished});
                ads.SetFallbackResult(result);
                return "ads fallback result " + std::to_string(static_cast<int>(result));
            }
            default: {
                // How many frames an advertisement stays up. The range runs from shorter than most
                // frame runs to as long as the longest, so later commands can arrive while one is
                // showing.
                const int frames = Pick({1, 2, 5, 30, 200});
                ads.SetShowFrames(frames);
                return "ads show-frames " + std::to_string(frames);
            }
        }
    }

    WalkCase walk_;
    std::mt19937 random_;
    // Declared before the app so that it is destroyed after it: the folder has to exist for as
    // long as the app has its store open.
    TempFolder folder_;
    std::unique_ptr<ScenarioApp> game_;
    FlowRules rules_;
    int launch_ = 0;
};

class RandomFlowWalk : public ::testing::TestWithParam<WalkCase> {};

TEST_P(RandomFlowWalk, KeepsTheFlowRulesAfterEveryFrame) {
    FlowWalk walk(GetParam());
    // Refers to a list inside the walk, so the walk is kept as a named variable until the failures
    // have been reported.
    const std::vector<std::string>& failures = walk.Run();
    for (const std::string& failure : failures)
        ADD_FAILURE() << GetParam().name << " (seed " << GetParam().seed << "): " << failure;
}

// The two cases differ in where advertisements come from and so in which steps can be drawn. The
// shown names are used as test names and may hold no spaces.
INSTANTIATE_TEST_SUITE_P(Flow, RandomFlowWalk,
                         ::testing::Values(WalkCase{"ScriptedAds", false, 6000, 11},
                                           WalkCase{"VisibleTestAds", true, 1500, 12}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
