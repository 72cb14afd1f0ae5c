/*
 * Sorts SDL events by type and passes them on as key calls, mouse calls or calls on the pointer
 * kept for one finger. Mouse and touch positions go through ToCanvas first, which relies on the
 * window size stored last, so size changes have to pass through here too. Keyboard and controller
 * buttons share one key handler. Losing focus, or going to the background, drops every held input
 * at once through ReleaseAll.
 */
#include "engine/backend/sdl/event_router.hpp"

#include "engine/backend/raster/canvas_fit.hpp"
#include "engine/backend/sdl/input_map.hpp"

namespace engine::sdl {

// SDL_QUIT alone gives false; an event that is ignored or unknown still gives true, so the caller
// carries on.
bool EventRouter::Handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            return false;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Held keys repeat at the operating system's rate; the game does its own repeat.
            if (event.key.repeat != 0) break;
            const Key key = KeyFromSdl(event.key.keysym.sym);
            if (key == Key::Unknown) break;
            if (event.type == SDL_KEYDOWN) {
                keys_.KeyDown(key);
            } else {
                keys_.KeyUp(key);
            }
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
            HandleMouse(event);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            HandleFinger(event);
            break;
        case SDL_WINDOWEVENT:
            HandleWindowEvent(event.window);
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            ReleaseAll();
            break;
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            HandleController(event);
            break;
        default:
            break;
    }
    return true;
}

void EventRouter::HandleMouse(const SDL_Event& event) {
    if (event.type == SDL_MOUSEMOTION) {
        // Touches arrive again as mouse events; they are handled as fingers.
        if (event.motion.which == SDL_TOUCH_MOUSEID) return;
        const Vec2 at =
            ToCanvas(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
        mouse_.Move(at.x, at.y);
        return;
    }
    // Presses and releases of the other mouse buttons stop here, so a right click cannot end a
    // left-button hold.
    if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return;
    const Vec2 at =
        ToCanvas(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
    if (event.type == SDL_MOUSEBUTTONDOWN) {
        mouse_.Press(scene_, camera_, at.x, at.y);
    } else {
        mouse_.Release(scene_, camera_, at.x, at.y);
    }
}

void EventRouter::HandleFinger(const SDL_Event& event) {
    // SDL gives finger positions as fractions of the window, so they are scaled to points first:
    // 0.5 across a 720 wide window is 360.
    const Vec2 at = ToCanvas(event.tfinger.x * windowWidth_, event.tfinger.y * windowHeight_);
    if (event.type == SDL_FINGERDOWN) {
        // A pointer is built only for an id not yet in the map. The number advances with each one
        // added and is not reused, so a later touch differs from an earlier one even if SDL
        // repeats the id.
        auto [entry, added] = fingers_.try_emplace(event.tfinger.fingerId, gestures_, nextFinger_);
        if (added) ++nextFinger_;
        entry->second.Press(scene_, camera_, at.x, at.y);
        return;
    }
    const auto found = fingers_.find(event.tfinger.fingerId);
    // After ReleaseAll has emptied the map, moves and lifts of fingers still on the screen find no
    // entry and are dropped.
    if (found == fingers_.end()) return;
    if (event.type == SDL_FINGERMOTION) {
        found->second.Move(at.x, at.y);
    } else {
        found->second.Release(scene_, camera_, at.x, at.y);
        // The entry goes only after Release has run on it, and the next touch starts with a fresh
        // pointer.
        fingers_.erase(found);
    }
}

void EventRouter::HandleWindowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            ReleaseAll();
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            SetWindowSize(static_cast<float>(event.data1), static_cast<float>(event.data2));
            break;
        default:
            break;
    }
}

void EventRouter::HandleController(const SDL_Event& event) {
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // `which` is a device index here; the controller is then known by instance id.
            if (SDL_GameController* opened = SDL_GameControllerOpen(event.cdevice.which)) {
                // Button and removal events carry the instance id, so that is the key under which
                // the open controller is kept.
                const SDL_JoystickID id =
                    SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(opened));
                controllers_[id] = ControllerHandle(opened);
            }
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            // A controller unplugged with a button down must not leave that control held.
            if (controllers_.erase(event.cdevice.which) > 0) keys_.FocusLost();
            break;
        default: {
            const Key key = KeyFromControllerButton(
                static_cast<SDL_GameControllerButton>(event.cbutton.button));
            if (key == Key::Unknown) break;
            if (event.type == SDL_CONTROLLERBUTTONDOWN) {
                keys_.KeyDown(key);
            } else {
                keys_.KeyUp(key);
            }
            break;
        }
    }
}

// Finger pointers are cancelled before they are discarded, while the mouse pointer is cancelled
// and kept for reuse.
void EventRouter::ReleaseAll() {
    keys_.FocusLost();
    mouse_.Cancel();
    for (auto& [finger, pointer] : fingers_)
        pointer.Cancel();
    fingers_.clear();
}

bool EventRouter::HoldingPointer() const {
    if (mouse_.Holding()) return true;
    for (const auto& [finger, pointer] : fingers_) {
        if (pointer.Holding()) return true;
    }
    return false;
}

// The fit is worked out from the current size on each call, so no stored copy can lag behind a
// resize.
Vec2 EventRouter::ToCanvas(float x, float y) const {
    return raster::FitCanvas(windowWidth_, windowHeight_).ToCanvas({x, y});
}

}  // namespace engine::sdl
