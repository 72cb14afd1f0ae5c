/*
 * Checks the two mappings that turn SDL keys and controller buttons into the engine's own keys,
 * one pair at a time. Inputs without a game key must come out as Unknown rather than as some other
 * key. When SDL is not built in, a single skipped test takes their place, so the missing backend
 * shows up in the results.
 */
#if BOXFALL_HAVE_SDL
#include "engine/backend/sdl/input_map.hpp"

#include <gtest/gtest.h>

namespace {

using engine::Key;
using engine::sdl::KeyFromControllerButton;
using engine::sdl::KeyFromSdl;

TEST(InputMap, KeyboardKeysMapToTheGameKeys) {
    struct Case {
        SDL_Keycode sdl;
        Key key;
    };
    // Left and right Shift, and the two Enter keys, share one engine key. Keypad 4 must not count
    // as a digit, and of the digit row both ends are tried.
    const Case cases[] = {
        {SDLK_LEFT, Key::Left},    {SDLK_RIGHT, Key::Right},  {SDLK_UP, Key::Up},
        {SDLK_DOWN, Key::Down},    {SDLK_x, Key::X},          {SDLK_c, Key::C},
        {SDLK_LSHIFT, Key::Shift}, {SDLK_RSHIFT, Key::Shift}, {SDLK_ESCAPE, Key::Escape},
        {SDLK_p, Key::P},          {SDLK_a, Key::A},          {SDLK_z, Key::Z},
        {SDLK_0, Key::Digit0},     {SDLK_9, Key::Digit9},     {SDLK_SPACE, Key::Space},
        {SDLK_TAB, Key::Tab},      {SDLK_RETURN, Key::Enter}, {SDLK_KP_ENTER, Key::Enter},
        {SDLK_LCTRL, Key::Ctrl},   {SDLK_RALT, Key::Alt},     {SDLK_KP_4, Key::Unknown},
        {SDLK_F1, Key::Unknown},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeyFromSdl(c.sdl), c.key) << SDL_GetKeyName(c.sdl);
}

TEST(InputMap, ControllerButtonsMapToPadKeys) {
    struct Case {
        SDL_GameControllerButton button;
        Key key;
    };
    // A stick press and the invalid button are the cases without a pad key.
    const Case cases[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, Key::PadLeft},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, Key::PadRight},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, Key::PadUp},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, Key::PadDown},
        {SDL_CONTROLLER_BUTTON_A, Key::PadA},
        {SDL_CONTROLLER_BUTTON_B, Key::PadB},
        {SDL_CONTROLLER_BUTTON_X, Key::PadX},
        {SDL_CONTROLLER_BUTTON_Y, Key::PadY},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, Key::PadLeftShoulder},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, Key::PadRightShoulder},
        {SDL_CONTROLLER_BUTTON_START, Key::PadStart},
        {SDL_CONTROLLER_BUTTON_BACK, Key::PadBack},
        {SDL_CONTROLLER_BUTTON_LEFTSTICK, Key::Unknown},
        {SDL_CONTROLLER_BUTTON_INVALID, Key::Unknown},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeyFromControllerButton(c.button), c.key) << "button " << c.button;
}

}  // namespace
#else
#include <gtest/gtest.h>

TEST(Backend, Unavailable) {
    GTEST_SKIP() << "built without the SDL2 backend (BOXFALL_SDL off or SDL2 missing)";
}
#endif
