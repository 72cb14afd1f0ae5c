#pragma once
#include <SDL.h>

#include <map>

#include "engine/backend/sdl/sdl_handles.hpp"
#include "engine/ui/input.hpp"

namespace engine {
class Camera;
class Scene;
}  // namespace engine

namespace engine::sdl {

/// Turns SDL events into the game's input: keys and controller buttons to the key handler,
/// mouse and touch to pointer presses on the canvas (one pointer per finger, so a held
/// control survives a tap elsewhere); a press beside every button, its moves and its release
/// go to the gesture handler when there is one. Calls happen at once, between two frames.
class EventRouter {
public:
    EventRouter(Scene& scene, Camera& camera, KeyHandler& keys, GestureHandler* gestures = nullptr)
        : scene_(scene),
          camera_(camera),
          keys_(keys),
          gestures_(gestures),
          mouse_(gestures, kMousePointer) {}

    /// The window's size in points (the unit of mouse coordinates), to undo the letterbox.
    void SetWindowSize(float width, float height) {
        windowWidth_ = width;
        windowHeight_ = height;
    }

    /// Routes one event; false when it asks the program to close.
    bool Handle(const SDL_Event& event);

    /// Lets go of every held key and pointer (focus lost, window minimised).
    void ReleaseAll();

    bool HoldingPointer() const;

private:
    /// The mouse's pointer number for the gesture handler; fingers count from 0.
    static constexpr int kMousePointer = -1;

    void HandleMouse(const SDL_Event& event);
    void HandleFinger(const SDL_Event& event);
    void HandleWindowEvent(const SDL_WindowEvent& event);
    void HandleController(const SDL_Event& event);
    Vec2 ToCanvas(float x, float y) const;

    Scene& scene_;
    Camera& camera_;
    KeyHandler& keys_;
    GestureHandler* gestures_;
    float windowWidth_ = 720.0f;
    float windowHeight_ = 1280.0f;
    PointerInput mouse_;
    std::map<SDL_FingerID, PointerInput> fingers_;
    int nextFinger_ = 0;
    std::map<SDL_JoystickID, ControllerHandle> controllers_;
};

}  // namespace engine::sdl
