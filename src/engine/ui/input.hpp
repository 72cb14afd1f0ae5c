#pragma once
#include <string>
#include <string_view>

#include "engine/scene/math.hpp"
#include "engine/scene/ref.hpp"
#include "engine/ui/widgets.hpp"

namespace engine {

class Scene;
class Camera;

/// The keys the game can bind: keyboard keys, then game-controller buttons (Pad...).
/// Backends and the script driver translate theirs to these.
enum class Key {
    Left,
    Right,
    Up,
    Down,
    X,
    C,
    Shift,
    Escape,
    P,
    Enter,
    Space,
    A,
    B,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    Y,
    Z,
    Digit0,
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    Digit5,
    Digit6,
    Digit7,
    Digit8,
    Digit9,
    Tab,
    Backspace,
    Delete,
    Ctrl,
    Alt,
    PadA,
    PadB,
    PadX,
    PadY,
    PadBack,
    PadStart,
    PadLeftShoulder,
    PadRightShoulder,
    PadUp,
    PadDown,
    PadLeft,
    PadRight,
    Unknown
};

/// True for the game-controller buttons.
constexpr bool IsPadKey(Key key) {
    return key >= Key::PadA && key < Key::Unknown;
}

/// Parses a key name as scripts and stored settings write it ("left", "z", "pad-a", ...);
/// Unknown when it names none.
Key KeyFromName(std::string_view name);
/// The name KeyFromName reads back; "" for Unknown.
std::string_view KeyName(Key key);
/// How the key is shown to the player ("LEFT", "Z", "PAD A"); "" for Unknown.
std::string_view KeyLabel(Key key);

/// What the game does with keys and focus; the scene's controls implement it.
class KeyHandler {
public:
    virtual ~KeyHandler() = default;
    virtual void KeyDown(Key key) = 0;
    virtual void KeyUp(Key key) = 0;
    /// The window lost focus or was minimised: release everything held.
    virtual void FocusLost() {}
};

/// A pointer (mouse or finger) that went down where no button takes it: the game may read
/// it as a gesture. Points are canvas pixels; `pointer` tells fingers apart.
class GestureHandler {
public:
    virtual ~GestureHandler() = default;
    virtual void PointerDown(int pointer, Vec2 at) = 0;
    virtual void PointerMove(int pointer, Vec2 at) = 0;
    virtual void PointerUp(int pointer, Vec2 at) = 0;
    /// Focus lost: end the pointer without completing what it was doing.
    virtual void PointerCancel(int pointer) = 0;
};

/// Mouse and touch on the canvas: a press picks the topmost button under it, the release
/// completes it (a click only when released inside). A press beside every button goes to the
/// gesture handler, if there is one, until its release.
class PointerInput {
public:
    PointerInput() = default;
    PointerInput(GestureHandler* gestures, int pointer) : gestures_(gestures), pointer_(pointer) {}

    void Press(const Scene& scene, const Camera& camera, float canvasX, float canvasY);
    void Move(float canvasX, float canvasY);
    void Release(const Scene& scene, const Camera& camera, float canvasX, float canvasY);
    /// Lets go of a held button without clicking it (focus lost).
    void Cancel();
    bool Holding() const { return static_cast<bool>(pressed_) || gesturing_; }

private:
    Ref<UIButton> pressed_;
    GestureHandler* gestures_ = nullptr;
    int pointer_ = 0;
    bool gesturing_ = false;
};

}  // namespace engine
