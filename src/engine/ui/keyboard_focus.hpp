#pragma once
#include "engine/scene/ref.hpp"
#include "engine/ui/widgets.hpp"

namespace engine {

class Scene;
class Camera;

/// Keyboard and controller navigation of the on-screen buttons: the arrows move the focus to
/// the nearest button in that direction, and Activate clicks the focused one. Only the
/// clickable buttons of the topmost layer of buttons (an open menu over the rest) take the
/// focus; a cover with nothing to click on top leaves none.
class KeyboardFocus {
public:
    /// Moves the focus by (dx, dy) in canvas directions (y down); takes the default button
    /// (the first marked `preferredFocus`, else the first) when nothing is focused.
    void Move(const Scene& scene, const Camera& camera, int dx, int dy);
    /// Clicks the focused button, focusing the default one first when none is; false when
    /// nothing can be clicked.
    bool Activate(const Scene& scene);
    /// The focused button, if it can still take the focus.
    UIButton* Current(const Scene& scene) const;
    void Clear() { focused_ = {}; }

private:
    UIButton* FocusDefault(const Scene& scene);
    Ref<UIButton> focused_;
};

}  // namespace engine
