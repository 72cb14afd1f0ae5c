/*
 * Translates SDL key codes and controller buttons into the engine's Key values. Both functions are
 * plain lookups without state, and anything they do not list becomes Key::Unknown, which the event
 * router drops.
 */
#include "engine/backend/sdl/input_map.hpp"

namespace engine::sdl {

namespace {

// The letters in alphabetical order, as SDL numbers them from SDLK_a.
constexpr Key kLetters[] = {Key::A, Key::B, Key::C, Key::D, Key::E, Key::F, Key::G, Key::H, Key::I,
                            Key::J, Key::K, Key::L, Key::M, Key::N, Key::O, Key::P, Key::Q, Key::R,
                            Key::S, Key::T, Key::U, Key::V, Key::W, Key::X, Key::Y, Key::Z};

}  // namespace

// Works on key codes, not scancodes, so a letter follows the player's keyboard layout. The left
// and right versions of Shift, Ctrl and Alt become one key, as do Return and the keypad's Enter.
Key KeyFromSdl(SDL_Keycode key) {
    // Letter codes are consecutive in SDL, so the difference is the table index: SDLK_c gives 2,
    // which is Key::C.
    if (key >= SDLK_a && key <= SDLK_z) return kLetters[key - SDLK_a];
    if (key >= SDLK_0 && key <= SDLK_9) {
        // Needs the digit values of Key to be consecutive from Digit0: SDLK_7 becomes Digit0 + 7.
        // Keypad digits have other codes and end up Unknown.
        return static_cast<Key>(static_cast<int>(Key::Digit0) + (key - SDLK_0));
    }
    switch (key) {
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
            return Key::Shift;
        case SDLK_LCTRL:
        case SDLK_RCTRL:
            return Key::Ctrl;
        case SDLK_LALT:
        case SDLK_RALT:
            return Key::Alt;
        case SDLK_ESCAPE:
            return Key::Escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Enter;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_DELETE:
            return Key::Delete;
        default:
            return Key::Unknown;
    }
}

// Pad buttons keep their own keys: the pad's up gives PadUp, not the Up of the arrow key, so
// bindings can tell them apart.
Key KeyFromControllerButton(SDL_GameControllerButton button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return Key::PadA;
        case SDL_CONTROLLER_BUTTON_B:
            return Key::PadB;
        case SDL_CONTROLLER_BUTTON_X:
            return Key::PadX;
        case SDL_CONTROLLER_BUTTON_Y:
            return Key::PadY;
        case SDL_CONTROLLER_BUTTON_BACK:
            return Key::PadBack;
        case SDL_CONTROLLER_BUTTON_START:
            return Key::PadStart;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return Key::PadLeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return Key::PadRightShoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return Key::PadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return Key::PadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return Key::PadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return Key::PadRight;
        default:
            return Key::Unknown;
    }
}

}  // namespace engine::sdl
