#include "app/desktop.hpp"

#include <functional>
#include <iostream>
#include <sstream>

#include "app/challenge_links.hpp"
#include "app/desktop_sessions.hpp"
#include "app/game_app.hpp"
#include "app/script_driver.hpp"
#include "engine/backend/sdl/desktop_loop.hpp"
#include "engine/backend/sdl/message_box.hpp"
#include "engine/backend/sdl/sdl_window.hpp"
#include "engine/scene/scene.hpp"
#include "playfield/control_game.hpp"
#include "scene/controls.hpp"
#include "scene/touch_gestures.hpp"

namespace {

constexpr const char* kNoDisplayHint =
    "boxfall: no window can be opened here. To run without a display use\n"
    "  boxfall --headless --script FILE      (see the README for the script commands)\n"
    "or give SDL the offscreen driver: SDL_VIDEODRIVER=offscreen for screenshots.\n";

engine::RendererMode ToRendererMode(const std::string& name) {
    if (name == "software") return engine::RendererMode::Software;
    if (name == "accelerated") return engine::RendererMode::Accelerated;
    return engine::RendererMode::Auto;
}

}  // namespace

std::unique_ptr<engine::SdlWindow> OpenGameWindow(const engine::Scene& scene,
                                                  const Options& options, bool audio) {
    engine::WindowOptions windowOptions;
    windowOptions.audio = audio;
    windowOptions.renderer = ToRendererMode(options.renderer);
    windowOptions.windowClass = BOXFALL_APP_ID;
    windowOptions.log = &scene.GetLog();
    std::string error;
    auto window = engine::SdlWindow::Open(windowOptions, error);
    if (!window) std::cerr << "boxfall: " << error << '\n' << kNoDisplayHint;
    return window;
}

bool IdleScene(const engine::Scene& scene) {
    if (scene.TimeScale() == 0.0f) return true;
    const ControlGame* game = scene.Find<ControlGame>();
    return game == nullptr || !game->playField || !game->playField->ActiveInHierarchy();
}

namespace {

// The home screen's demo button, hidden where nothing can run a demo.
void OfferDemo(engine::Scene& scene, std::function<void()> start) {
    engine::GameObject* object = scene.Find("DemoButton");
    auto* button = object != nullptr ? object->GetComponent<engine::UIButton>() : nullptr;
    // A scene without the button, or whose object lacks a UIButton, is left as it is.
    if (button == nullptr) return;
    button->onClick = std::move(start);
    object->SetActive(true);
}

// Runs the script (or just the frames of the screenshot) and writes the screenshot after the
// asked frame, painting the scene as the window would.
int RunScripted(const Options& options, GameApp& app) {
    auto window = OpenGameWindow(*app.scene, options, false);
    if (!window) return kExitBadData;
    int frames = 0;
    bool saved = options.screenshot.empty();
    bool shotFailed = false;
    auto shoot = [&] {
        window->Paint(*app.scene, *app.camera);
        if (!window->SaveScreenshot(options.screenshot)) {
            std::cerr << "boxfall: screenshot failed: " << window->LastError() << '\n';
            shotFailed = true;
        }
        saved = true;
    };
    ScriptDriver driver(app, options.dt, std::cout);
    driver.SetAfterFrame([&] {
        if (++frames == options.afterFrames && !saved) shoot();
    });
    int code = 0;
    if (options.script.empty()) {
        std::istringstream script("frames " + std::to_string(options.afterFrames) + "\n");
        code = driver.Run(script, "frames", std::cerr);
    } else {
        code = driver.RunSource(options.script, std::cerr);
    }
    if (!saved) shoot();  // the script ended before the asked frame: its last frame
    return code == kExitOk && shotFailed ? kExitBadData : code;
}

}  // namespace

int RunDesktop(const Options& options) {
    if (!options.replay.empty()) return RunReplayWindow(options);
    if (options.bot) return RunBotWindow(options);
    const bool scripted = !options.script.empty() || !options.screenshot.empty();
    GameAppResult built = BuildGameApp(options, scripted);
    if (!built.error.empty()) {
        std::cerr << "boxfall: " << built.error << '\n';
        // A second copy started from the desktop's menu: nobody reads standard error there.
        if (built.storeInUse && !scripted) engine::ShowErrorBox("Boxfall", built.error);
        return kExitBadData;
    }
    GameApp& app = built.app;
    if (const std::string bad = OpenChallengeOption(options, app); !bad.empty()) {
        std::cerr << "boxfall: " << bad << '\n';
        if (!scripted) engine::ShowErrorBox("Boxfall", bad);
        return kExitBadData;
    }
    if (scripted) return RunScripted(options, app);
    auto window = OpenGameWindow(*app.scene, options, true);
    if (!window) return kExitBadData;
    engine::DesktopLoopOptions loop;
    engine::Scene& scene = *app.scene;
    bool demo = false;
    OfferDemo(scene, [&demo] { demo = true; });
    loop.isIdle = [&scene] { return IdleScene(scene); };
    loop.onQuit = [&scene] { QuitGame(scene); };
    loop.gestures = scene.Find<TouchGestures>();
    loop.shouldQuit = [&demo] { return demo; };
    for (;;) {
        engine::RunDesktop(*window, scene, *app.camera, scene.Get<GameControls>(), loop);
        if (!demo) return kExitOk;  // the window was closed
        demo = false;
        if (!RunDemo(*window, options)) {
            QuitGame(scene);
            return kExitOk;
        }
    }
}
