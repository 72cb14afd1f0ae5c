#if BOXFALL_HAVE_SDL
#include "engine/backend/sdl/desktop_loop.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "backend/backend_fixture.hpp"
#include "engine/scene/game_object.hpp"

namespace {

using Log = std::vector<std::string>;

class RecordingKeys : public engine::KeyHandler {
public:
    explicit RecordingKeys(Log& log) : log_(log) {}
    void KeyDown(engine::Key key) override { log_.push_back("key-down:" + Name(key)); }
    void KeyUp(engine::Key key) override { log_.push_back("key-up:" + Name(key)); }

private:
    static std::string Name(engine::Key key) { return std::to_string(static_cast<int>(key)); }
    Log& log_;
};

class FrameRecorder : public engine::Component {
public:
    Log* log = nullptr;
    void OnUpdate() override { log->push_back("frame"); }
};

class DesktopLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
        SDL_setenv("SDL_RENDER_DRIVER", "software", 1);
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string error;
        engine::WindowOptions options;
        options.width = 360;
        options.height = 640;
        window = engine::SdlWindow::Open(options, error);
        if (!window) GTEST_SKIP() << "SDL cannot open an offscreen window here: " << error;
        fixture.scene.CreateObject("Recorder")
            .AddComponent<FrameRecorder>([this](FrameRecorder& recorder) { recorder.log = &log; });
    }

    static void Push(Uint32 type, SDL_Keycode key = SDLK_UNKNOWN) {
        SDL_Event event{};
        event.type = type;
        event.key.keysym.sym = key;
        SDL_PushEvent(&event);
    }

    int Run(engine::DesktopLoopOptions options) {
        return engine::RunDesktop(*window, fixture.scene, *fixture.camera, keys, options);
    }

    backend_test::SceneFixture fixture;
    std::unique_ptr<engine::SdlWindow> window;
    Log log;
    RecordingKeys keys{log};
};

TEST_F(DesktopLoopTest, ClosingTheWindowRunsTheQuitHookAndEndsTheLoop) {
    Push(SDL_QUIT);
    int quits = 0;
    engine::DesktopLoopOptions options;
    options.onQuit = [&] { ++quits; };
    EXPECT_EQ(Run(options), 0);
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(log.empty()) << "no frame after the window closed";
}

TEST_F(DesktopLoopTest, InputOfAFrameArrivesBeforeThatFrameRuns) {
    Push(SDL_KEYDOWN, SDLK_x);
    int frames = 0;
    engine::DesktopLoopOptions options;
    // Checked after the frame's input is taken: an event pushed here belongs to the next one.
    options.shouldQuit = [&] {
        if (frames == 1) Push(SDL_KEYUP, SDLK_x);
        return frames++ == 2;
    };
    options.onQuit = [&] { log.push_back("quit hook"); };
    EXPECT_EQ(Run(options), 0);
    // The game asked to stop: the window's quit hook is not run.
    const Log expected{"key-down:4", "frame", "frame", "key-up:4"};
    EXPECT_EQ(log, expected);
}

}  // namespace
#endif
