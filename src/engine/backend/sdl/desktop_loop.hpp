#pragma once
#include <functional>

#include "engine/backend/sdl/sdl_window.hpp"
#include "engine/ui/input.hpp"

namespace engine {

class Camera;
class Scene;

struct DesktopLoopOptions {
    /// True while nothing moves by itself (time scale 0, a still menu): sound is then queued
    /// further ahead, so that the loop wakes less often to feed it.
    std::function<bool()> isIdle;
    /// Called once when the player closes the window, before RunDesktop returns.
    std::function<void()> onQuit;
    /// Checked at the end of each wake: true ends the loop without calling onQuit (the game
    /// asked).
    std::function<bool()> shouldQuit;
    /// Runs one game step in place of the scene's own Step: a replay or the computer player
    /// gives its input before each step there, and a fast replay runs several.
    std::function<void()> step;
    /// When set, mouse and touch presses call it instead of reaching the scene's buttons: a
    /// replay or a demo takes no player input.
    std::function<void()> pointerPressed;
    /// Receives presses beside every button (the game's touch gestures); none when null.
    GestureHandler* gestures = nullptr;
};

/// Runs the game in the window until it is closed. Each wake hands on input (keys and
/// controller buttons to `keys`, mouse and touch to the scene's buttons), runs the fixed game
/// steps that the real time elapsed has made due (a bounded number after a stall; the steps
/// of a scene at rest only move its clocks), presents when the draw list changed or the
/// window lost its pixels, and feeds the sound queue. Between wakes it sleeps until input,
/// the next step with work or the next sound buffer. Returns 0.
int RunDesktop(SdlWindow& window, Scene& scene, Camera& camera, KeyHandler& keys,
               const DesktopLoopOptions& options = {});

}  // namespace engine
