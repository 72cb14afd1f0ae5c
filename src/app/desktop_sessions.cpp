#include "app/desktop_sessions.hpp"

#include <algorithm>
#include <functional>
#include <iostream>

#include "app/desktop.hpp"
#include "app/game_session.hpp"
#include "app/replay_runs.hpp"
#include "bot/bot_player.hpp"
#include "engine/backend/sdl/desktop_loop.hpp"
#include "engine/scene/scene.hpp"
#include "playfield/control_game.hpp"
#include "scene/widget_builder.hpp"
#include "screens/ui_home.hpp"

namespace {

// How long an ended game stays on screen before the computer plays the next, steps.
constexpr int kLookAtTheEnd = 150;
constexpr int kFastestReplay = 4;

// A line of text over everything, under the on-screen controls.
engine::UIText& Caption(engine::Scene& scene, const std::string& text) {
    WidgetBuilder ui(scene);
    return ui.Text(nullptr, "Caption", 360.0f, 1226.0f, text, 26.0f, palette::kAccent,
                   layers::kFocusRing + 1);
}

// The computer playing in a window: one game after another, each end shown for a moment;
// after a won level it goes on to the next.
class BotShow {
public:
    explicit BotShow(GameApp& app) : app_(app) {}

    void Step() {
        engine::Scene& scene = *app_.scene;
        ControlGame& game = scene.Get<ControlGame>();
        if (lookSteps_ > 0) {
            if (--lookSteps_ == 0) won_ ? game.NextLevel() : game.Restart();
        } else if (GameLost(scene)) {
            game.GameOver();  // no video for a revival
            won_ = false;
            lookSteps_ = kLookAtTheEnd;
        } else if (GameWon(scene)) {
            won_ = true;
            lookSteps_ = kLookAtTheEnd;
        } else {
            player_.Act(scene);
        }
        StepGame(app_);
    }

private:
    GameApp& app_;
    bot::BotPlayer player_;
    int lookSteps_ = 0;
    bool won_ = false;
};

// The keys of a replay in the window.
class ReplayKeys : public engine::KeyHandler {
public:
    void KeyDown(engine::Key key) override {
        using engine::Key;
        if (key == Key::Space || key == Key::P) paused = !paused;
        // Speed goes 1, 2, 4 and stays there. Downwards, 1 / 2 is 0 in integers and is lifted back
        // to 1, so stopping is left to the paused flag.
        if (key == Key::Right) speed = std::min(kFastestReplay, speed * 2);
        if (key == Key::Left) speed = std::max(1, speed / 2);
        if (key == Key::Escape) quit = true;
    }
    void KeyUp(engine::Key) override {}

    bool paused = false;
    int speed = 1;
    bool quit = false;
};

// Any key ends a demo.
class AnyKey : public engine::KeyHandler {
public:
    void KeyDown(engine::Key) override { pressed = true; }
    void KeyUp(engine::Key) override {}
    bool pressed = false;
};

std::string ReplayCaption(const ReplayKeys& keys, const ReplayVerdict& verdict) {
    // Once there is a verdict it replaces the pause and speed display for good.
    if (verdict.done) {
        return verdict.matched ? "REPLAY: matches its recording"
                               : "REPLAY: differs at step " + std::to_string(verdict.step);
    }
    const std::string state = keys.paused ? "PAUSED" : "x" + std::to_string(keys.speed);
    return "REPLAY " + state + "   SPACE pause   LEFT/RIGHT speed";
}

// With --screenshot the session runs its steps without waiting for the display and writes the
// canvas after --after-frames steps instead of opening a lasting window.
int Shoot(engine::SdlWindow& window, GameApp& app, const Options& options,
          const std::function<void()>& step) {
    for (int i = 0; i < options.afterFrames; ++i)
        step();
    // Only the state after the last step is painted; the steps before it leave the window
    // untouched.
    window.Paint(*app.scene, *app.camera);
    if (window.SaveScreenshot(options.screenshot)) return kExitOk;
    std::cerr << "boxfall: screenshot failed: " << window.LastError() << '\n';
    return kExitBadData;
}

}  // namespace

int RunReplayWindow(const Options& options) {
    const ReplayParse parsed = ReadReplayFile(options.replay);
    if (!parsed.error.empty()) {
        std::cerr << "boxfall: " << parsed.error << '\n';
        return kExitBadUsage;
    }
    ReplayApp replay = BeginReplay(options, parsed.replay, true);
    if (!replay.error.empty()) {
        std::cerr << "boxfall: " << options.replay << ": " << replay.error << '\n';
        return kExitBadUsage;
    }
    engine::Scene& scene = *replay.app.scene;
    auto window = OpenGameWindow(scene, options, true);
    if (!window) return kExitBadData;
    ReplayPlayer& player = *replay.player;
    ReplayKeys keys;
    engine::UIText& caption = Caption(scene, ReplayCaption(keys, player.Verdict()));
    engine::DesktopLoopOptions loop;
    loop.step = [&] {
        for (int i = 0; i < (keys.paused ? 0 : keys.speed); ++i) {
            if (!player.Verdict().done) player.BeforeStep();
            StepGame(replay.app);
            if (!player.Verdict().done) player.AfterStep();
        }
        caption.text = ReplayCaption(keys, player.Verdict());
    };
    loop.pointerPressed = [&keys] { keys.paused = !keys.paused; };
    loop.shouldQuit = [&keys] { return keys.quit; };
    if (options.screenshot.empty()) {
        engine::RunDesktop(*window, scene, *replay.app.camera, keys, loop);
    } else if (const int shot = Shoot(*window, replay.app, options, loop.step); shot != kExitOk) {
        return shot;
    }
    // A replay played to its end says how it ended, also under a screenshot.
    const ReplayVerdict& verdict = player.Verdict();
    if (!verdict.done) return kExitOk;
    std::cout << options.replay << ": " << verdict.detail << " (step " << verdict.step << ")\n";
    return verdict.matched ? kExitOk : kExitBadData;
}

int RunBotWindow(const Options& options) {
    GameAppResult built = BuildSessionApp(options, options.seed.value_or(1), true);
    if (!built.error.empty()) {
        std::cerr << "boxfall: " << built.error << '\n';
        return kExitBadData;
    }
    if (const std::string bad = LevelOptionError(options.level, built.app); !bad.empty()) {
        std::cerr << "boxfall: " << bad << '\n';
        return kExitBadUsage;
    }
    engine::Scene& scene = *built.app.scene;
    auto window = OpenGameWindow(scene, options, true);
    if (!window) return kExitBadData;
    Caption(scene, "THE COMPUTER PLAYS");
    scene.Get<UIHome>().StartAs(options.mode, options.level);
    BotShow show(built.app);
    AnyKey keys;
    engine::DesktopLoopOptions loop;
    loop.step = [&show] { show.Step(); };
    loop.pointerPressed = [] {};
    if (!options.screenshot.empty()) return Shoot(*window, built.app, options, loop.step);
    return engine::RunDesktop(*window, scene, *built.app.camera, keys, loop);
}

bool RunDemo(engine::SdlWindow& window, const Options& options) {
    GameAppResult built = BuildSessionApp(options, options.seed.value_or(1), true);
    if (!built.error.empty()) return true;
    engine::Scene& scene = *built.app.scene;
    Caption(scene, "DEMO   press a key or tap to play");
    scene.Get<UIHome>().StartAs(GameMode::Classic, 1);
    BotShow show(built.app);
    AnyKey keys;
    bool closed = false;
    engine::DesktopLoopOptions loop;
    loop.step = [&show] { show.Step(); };
    loop.pointerPressed = [&keys] { keys.pressed = true; };
    loop.shouldQuit = [&keys] { return keys.pressed; };
    loop.onQuit = [&closed] { closed = true; };
    engine::RunDesktop(window, scene, *built.app.camera, keys, loop);
    return !closed;
}
