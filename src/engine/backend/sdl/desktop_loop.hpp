#pragma once
#include <functional>

#include "engine/backend/sdl/sdl_window.hpp"
#include "engine/ui/input.hpp"

namespace engine {

class Camera;
class Scene;

struct DesktopLoopOptions {
    /// True while nothing animates (time scale 0, a still menu): the loop then waits for
    /// input, waking a few times a second for real-time work, instead of drawing every frame.
    std::function<bool()> isIdle;
    /// Called once when the player closes the window, before RunDesktop returns.
    std::function<void()> onQuit;
    /// Checked every frame: true ends the loop without calling onQuit (the game asked).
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

/// Runs the game in the window until it is closed: each frame polls input (keys and
/// controller buttons to `keys`, mouse and touch to the scene's buttons), runs the fixed game
/// steps that the real time elapsed has made due (a bounded number after a stall), paints,
/// feeds the sound queue and presents; vsync and a sleep pace it at the display's rate.
/// Returns 0.
int RunDesktop(SdlWindow& window, Scene& scene, Camera& camera, KeyHandler& keys,
               const DesktopLoopOptions& options = {});

}  // namespace engine
