/*
 * Feeds hand-made SDL events to the event router and checks what comes out: game keys at the key
 * handler, presses and clicks at the scene's buttons, and pointer movement at an optional gesture
 * handler. The receivers write short strings into logs, so a test compares the whole sequence and
 * also notices an extra call. Window positions must have the letterbox undone before they mean
 * anything on the canvas, so the router is given a window size before the first pointer event. No
 * window is opened; Handle is called directly.
 */
#if BOXFALL_HAVE_SDL
#include "engine/backend/sdl/event_router.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "backend/backend_fixture.hpp"
#include "engine/scene/game_object.hpp"

namespace {

using engine::Key;

class RecordingKeys : public engine::KeyHandler {
public:
    void KeyDown(Key key) override { log.push_back("down:" + Name(key)); }
    void KeyUp(Key key) override { log.push_back("up:" + Name(key)); }
    void FocusLost() override { log.push_back("focus-lost"); }
    std::vector<std::string> log;

private:
    static std::string Name(Key key) { return std::to_string(static_cast<int>(key)); }
};

// A 540 x 640 window: the canvas is drawn at half size with 90-point bars left and right.
// Two buttons, 1 x 1 world units: "left" at canvas (160, 1140), "rotate" at (560, 1140).
class EventRouterTest : public ::testing::Test {
protected:
    // The router is built from the scene, camera and key handler, and members are initialised in
    // the order they are declared, so it must stay declared after them.
    EventRouterTest() : router(fixture.scene, *fixture.camera, keys) {
        // The scale is the smaller of 540 / 720 and 640 / 1280, so 0.5; the canvas is then 360
        // points wide and (540 - 360) / 2 = 90 remain on each side.
        router.SetWindowSize(540, 640);
        AddButton("left", {-2.0f, -5.0f});
        AddButton("rotate", {2.0f, -5.0f});
    }

    void AddButton(const std::string& name, engine::Vec3 at) {
        engine::GameObject& object = fixture.scene.CreateObject(name);
        object.SetLocalPosition(at);
        object.AddComponent<engine::UIButton>([&](engine::UIButton& button) {
            // The callbacks copy the name because they fire after AddButton has returned.
            button.onPress = [this, name] { log.push_back("press:" + name); };
            button.onRelease = [this, name] { log.push_back("release:" + name); };
            button.onClick = [this, name] { log.push_back("click:" + name); };
        });
    }

    // Within the fixture and its tests the bare name Key means this function and hides the engine
    // type.
    static SDL_Event Key(Uint32 type, SDL_Keycode key, Uint8 repeat = 0) {
        SDL_Event event{};
        event.type = type;
        event.key.keysym.sym = key;
        event.key.repeat = repeat;
        return event;
    }
    // The last argument names the source: 0 stands for an ordinary mouse, SDL_TOUCH_MOUSEID for an
    // event SDL made out of a touch.
    static SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event event{};
        event.type = type;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.which = which;
        event.button.x = x;
        event.button.y = y;
        return event;
    }
    // SDL gives finger positions as fractions of the window, so callers divide points by 540 and
    // 640.
    static SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
        SDL_Event event{};
        event.type = type;
        event.tfinger.fingerId = finger;
        event.tfinger.x = x;
        event.tfinger.y = y;
        return event;
    }
    static SDL_Event Window(Uint8 what) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = what;
        return event;
    }

    backend_test::SceneFixture fixture;
    RecordingKeys keys;
    engine::sdl::EventRouter router;
    std::vector<std::string> log;
};

TEST_F(EventRouterTest, KeysReachTheHandlerAndRepeatsAreIgnored) {
    router.Handle(Key(SDL_KEYDOWN, SDLK_LEFT));
    router.Handle(Key(SDL_KEYDOWN, SDLK_LEFT, 1));
    router.Handle(Key(SDL_KEYDOWN, SDLK_LEFT, 1));
    router.Handle(Key(SDL_KEYUP, SDLK_LEFT));
    router.Handle(Key(SDL_KEYDOWN, SDLK_F1));
    router.Handle(Key(SDL_KEYDOWN, SDLK_ESCAPE));
    // Three key-down events for the left arrow leave one entry, and F1 leaves none since no game
    // key stands for it.
    const std::vector<std::string> expected{"down:0", "up:0", "down:7"};
    EXPECT_EQ(keys.log, expected);
}

TEST_F(EventRouterTest, MouseClicksHitButtonsAfterUndoingTheLetterbox) {
    // Canvas (160, 1140) is window (90 + 80, 570).
    router.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 170, 570));
    router.Handle(Mouse(SDL_MOUSEBUTTONUP, 170, 570));
    // A press in the left bar hits nothing, even at the button's height.
    router.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 40, 570));
    router.Handle(Mouse(SDL_MOUSEBUTTONUP, 40, 570));
    const std::vector<std::string> expected{"press:left", "release:left", "click:left"};
    EXPECT_EQ(log, expected);
}

TEST_F(EventRouterTest, ReleaseOutsideTheButtonIsNoClick) {
    router.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 170, 570));
    // Window (270, 300) is canvas (360, 600), away from both buttons: the press is let go, but not
    // as a click.
    router.Handle(Mouse(SDL_MOUSEBUTTONUP, 270, 300));
    const std::vector<std::string> expected{"press:left", "release:left"};
    EXPECT_EQ(log, expected);
}

TEST_F(EventRouterTest, MouseEventsMadeFromTouchesAreNotCountedTwice) {
    router.Handle(Finger(SDL_FINGERDOWN, 1, 370.0f / 540.0f, 570.0f / 640.0f));
    // Window x 370 is canvas (370 - 90) / 0.5 = 560, so finger and mouse both point at the rotate
    // button; counting both would log extra entries.
    router.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 370, 570, SDL_TOUCH_MOUSEID));
    router.Handle(Finger(SDL_FINGERUP, 1, 370.0f / 540.0f, 570.0f / 640.0f));
    router.Handle(Mouse(SDL_MOUSEBUTTONUP, 370, 570, SDL_TOUCH_MOUSEID));
    const std::vector<std::string> expected{"press:rotate", "release:rotate", "click:rotate"};
    EXPECT_EQ(log, expected);
}

TEST_F(EventRouterTest, AFingerKeepsHoldingWhileAnotherTaps) {
    router.Handle(Finger(SDL_FINGERDOWN, 1, 170.0f / 540.0f, 570.0f / 640.0f));
    router.Handle(Finger(SDL_FINGERDOWN, 2, 370.0f / 540.0f, 570.0f / 640.0f));
    router.Handle(Finger(SDL_FINGERUP, 2, 370.0f / 540.0f, 570.0f / 640.0f));
    EXPECT_TRUE(router.HoldingPointer());
    router.Handle(Finger(SDL_FINGERUP, 1, 170.0f / 540.0f, 570.0f / 640.0f));
    EXPECT_FALSE(router.HoldingPointer());
    const std::vector<std::string> expected{"press:left",   "press:rotate", "release:rotate",
                                            "click:rotate", "release:left", "click:left"};
    EXPECT_EQ(log, expected);
}

TEST_F(EventRouterTest, LosingFocusOrMinimisingLetsGoOfEverything) {
    // The second pass reuses the router, so it also shows that the first left no pointer held.
    for (const Uint8 what : {Uint8{SDL_WINDOWEVENT_FOCUS_LOST}, Uint8{SDL_WINDOWEVENT_MINIMIZED}}) {
        log.clear();
        keys.log.clear();
        router.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 170, 570));
        router.Handle(Finger(SDL_FINGERDOWN, 3, 370.0f / 540.0f, 570.0f / 640.0f));
        router.Handle(Window(what));
        EXPECT_FALSE(router.HoldingPointer()) << int{what};
        // The release that follows the focus change completes nothing.
        router.Handle(Mouse(SDL_MOUSEBUTTONUP, 170, 570));
        router.Handle(Finger(SDL_FINGERUP, 3, 370.0f / 540.0f, 570.0f / 640.0f));
        const std::vector<std::string> expected{"press:left", "press:rotate", "release:left",
                                                "release:rotate"};
        EXPECT_EQ(log, expected) << int{what};
        EXPECT_EQ(keys.log, std::vector<std::string>{"focus-lost"}) << int{what};
    }
}

TEST_F(EventRouterTest, ResizedWindowChangesTheMapping) {
    SDL_Event resized = Window(SDL_WINDOWEVENT_SIZE_CHANGED);
    // For a size change data1 is the new width and data2 the new height. At 720 x 1280 the scale
    // is 1 without bars, so window and canvas points are the same.
    resized.window.data1 = 720;
    resized.window.data2 = 1280;
    router.Handle(resized);
    router.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 560, 1140));
    router.Handle(Mouse(SDL_MOUSEBUTTONUP, 560, 1140));
    const std::vector<std::string> expected{"press:rotate", "release:rotate", "click:rotate"};
    EXPECT_EQ(log, expected);
}

class GestureLog : public engine::GestureHandler {
public:
    void PointerDown(int pointer, engine::Vec2 at) override { Write("down", pointer, at); }
    void PointerMove(int pointer, engine::Vec2 at) override { Write("move", pointer, at); }
    void PointerUp(int pointer, engine::Vec2 at) override { Write("up", pointer, at); }
    void PointerCancel(int pointer) override { Write("cancel", pointer, {}); }
    std::vector<std::string> log;

private:
    void Write(const char* what, int pointer, engine::Vec2 at) {
        // Rounded, because a finger position goes through a float division and scaling and may
        // land a hair off the whole number.
        log.push_back(std::string(what) + ":" + std::to_string(pointer) + "@" +
                      std::to_string(std::lround(at.x)) + "," + std::to_string(std::lround(at.y)));
    }
};

TEST_F(EventRouterTest, TouchesAndDragsBesideTheButtonsAreGestures) {
    GestureLog gestures;
    // The fixture's router was built without a gesture handler, so this test needs its own.
    engine::sdl::EventRouter touch(fixture.scene, *fixture.camera, keys, &gestures);
    touch.SetWindowSize(540, 640);
    // Canvas (360, 400) is window (90 + 180, 200): no button there.
    touch.Handle(Finger(SDL_FINGERDOWN, 7, 270.0f / 540.0f, 200.0f / 640.0f));
    touch.Handle(Finger(SDL_FINGERMOTION, 7, 270.0f / 540.0f, 250.0f / 640.0f));
    touch.Handle(Finger(SDL_FINGERDOWN, 8, 170.0f / 540.0f, 570.0f / 640.0f));  // on "left"
    // Moving off the button logs no gesture; the finger is back on the button when it lifts, so
    // the click still counts.
    touch.Handle(Finger(SDL_FINGERMOTION, 8, 270.0f / 540.0f, 200.0f / 640.0f));
    touch.Handle(Finger(SDL_FINGERUP, 8, 170.0f / 540.0f, 570.0f / 640.0f));
    touch.Handle(Finger(SDL_FINGERUP, 7, 270.0f / 540.0f, 300.0f / 640.0f));
    // The mouse drags too; a lost focus ends its drag without completing it.
    touch.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 270, 200));
    // Motion events use another member of the SDL union than button events, so the Mouse helper
    // does not fit.
    SDL_Event moved{};
    moved.type = SDL_MOUSEMOTION;
    moved.motion.x = 270;
    moved.motion.y = 220;
    touch.Handle(moved);
    touch.Handle(Window(SDL_WINDOWEVENT_FOCUS_LOST));
    // Finger 7 appears as pointer 0 and the mouse as pointer -1; a cancel carries no position and
    // is logged as 0,0.
    const std::vector<std::string> expected{"down:0@360,400",  "move:0@360,500",  "up:0@360,600",
                                            "down:-1@360,400", "move:-1@360,440", "cancel:-1@0,0"};
    EXPECT_EQ(gestures.log, expected);
    const std::vector<std::string> buttons{"press:left", "release:left", "click:left"};
    EXPECT_EQ(log, buttons) << "a finger on a button stays the button's";
}

TEST_F(EventRouterTest, QuitEndsTheLoop) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // False asks the caller to stop, while an ordinary key keeps it going.
    EXPECT_FALSE(router.Handle(quit));
    EXPECT_TRUE(router.Handle(Key(SDL_KEYDOWN, SDLK_x)));
}

}  // namespace
#endif
