/*
 * Runs the real desktop loop against an offscreen window and checks the order in which input,
 * fixed steps and the quit hook happen. Key events and component updates write into one shared
 * log, so their order can be read off as a list of strings. Events are pushed into SDL's own
 * queue, which needs SDL started, so they come after SetUp has opened the window.
 */
#if BOXFALL_HAVE_SDL
#include "engine/backend/sdl/desktop_loop.hpp"

#include <gtest/gtest.h>

#include <algorithm>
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
        // SDL reads these when it starts its subsystems, so they must be set before Open.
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
        // SDL copies the event into its queue, so the local may go out of scope.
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
    // Queued before the loop starts, so it is already waiting when the loop first takes input.
    Push(SDL_QUIT);
    int quits = 0;
    engine::DesktopLoopOptions options;
    options.onQuit = [&] { ++quits; };
    EXPECT_EQ(Run(options), 0);
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(log.empty()) << "no frame after the window closed";
}

TEST_F(DesktopLoopTest, InputOfAFrameArrivesBeforeTheStepsThatFrameRuns) {
    Push(SDL_KEYDOWN, SDLK_x);
    bool pushed = false;
    engine::DesktopLoopOptions options;
    // Checked after the frame's input is taken: an event pushed here belongs to the next
    // frame. A display frame runs the fixed steps due by then, none on a short frame.
    options.shouldQuit = [&] {
        const auto release = std::find(log.begin(), log.end(), "key-up:4");
        // Once the release has arrived, the loop goes on until one more step follows it.
        if (release != log.end()) return std::find(release, log.end(), "frame") != log.end();
        // The release is pushed once, and only after a step has run, so the key is held for at
        // least one step.
        if (!pushed && std::find(log.begin(), log.end(), "frame") != log.end()) {
            Push(SDL_KEYUP, SDLK_x);
            pushed = true;
        }
        return false;
    };
    options.onQuit = [&] { log.push_back("quit hook"); };
    EXPECT_EQ(Run(options), 0);
    // key-down, the steps of the frames until the release arrived, key-up, a step after it;
    // the game asked to stop, so no quit hook.
    ASSERT_GE(log.size(), 4u);
    EXPECT_EQ(log.front(), "key-down:4");
    const auto release = std::find(log.begin(), log.end(), "key-up:4");
    ASSERT_NE(release, log.end());
    // Everything between the two key entries must be a step: with key-down, frame, frame, key-up,
    // frame the release is at index 3, giving 3 - 0 - 1 = 2 steps before it and 5 - 3 - 1 = 1
    // after.
    EXPECT_EQ(std::count(log.begin() + 1, release, "frame"), release - log.begin() - 1);
    EXPECT_EQ(std::count(release, log.end(), "frame"), log.end() - release - 1);
}

}  // namespace
#endif
