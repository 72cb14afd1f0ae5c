#pragma once
#include <string>
#include <string_view>

#include "engine/scene/ref.hpp"
#include "engine/ui/widgets.hpp"

namespace engine {

class Scene;
class Camera;

/// The keys the game binds; backends and the script driver translate theirs to these.
enum class Key { Left, Right, Up, Down, X, C, Shift, Escape, P, Enter, Space, Unknown };

/// Parses a script key name ("left", "escape", ...); Unknown when it names none.
Key KeyFromName(std::string_view name);

/// What the game does with keys and focus; the scene's controls implement it.
class KeyHandler {
public:
    virtual ~KeyHandler() = default;
    virtual void KeyDown(Key key) = 0;
    virtual void KeyUp(Key key) = 0;
    /// The window lost focus or was minimised: release everything held.
    virtual void FocusLost() {}
};

/// Mouse and touch on the canvas: a press picks the topmost button under it, the release
/// completes it (a click only when released inside).
class PointerInput {
public:
    void Press(const Scene& scene, const Camera& camera, float canvasX, float canvasY);
    void Release(const Scene& scene, const Camera& camera, float canvasX, float canvasY);
    /// Lets go of a held button without clicking it (focus lost).
    void Cancel();
    bool Holding() const { return static_cast<bool>(pressed_); }

private:
    Ref<UIButton> pressed_;
};

}  // namespace engine
