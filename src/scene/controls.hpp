#pragma once
#include <optional>

#include "engine/render/camera.hpp"
#include "engine/scene/component.hpp"
#include "engine/ui/input.hpp"
#include "engine/ui/keyboard_focus.hpp"
#include "store/control_bindings.hpp"

/// The player's controls, from the keyboard, the controller and the on-screen buttons alike.
/// Keys act through the player's bindings, and only while a game is on screen with no menu
/// or advertisement over it; every held direction or fast fall is let go when focus is lost
/// or a menu opens, so nothing sticks. Outside play the arrows (or the d-pad) move a
/// highlight over the buttons, Enter, Space, X or A click it and Escape or B goes back.
class GameControls : public engine::Component, public engine::KeyHandler {
public:
    engine::Ref<engine::Camera> camera;
    engine::Ref<engine::GameObject> focusRing;  ///< drawn around the focused button
    Bindings keys = DefaultKeyBindings();
    Bindings pad = DefaultPadBindings();

    void OnCreate() override;
    void OnUpdate() override;

    void KeyDown(engine::Key key) override;
    void KeyUp(engine::Key key) override;
    void FocusLost() override;

    /// A control pressed or let go, as the keys and the on-screen buttons give it.
    void ControlDown(Control control);
    void ControlUp(Control control);

    /// True while a game is shown and in play (not counting down to go on), and no in-game
    /// menu, screen or advertisement covers it.
    bool Playing() const;

private:
    std::optional<Control> Bound(engine::Key key) const;
    void Back(bool pauseKey);
    void ReleaseHeld();
    void Navigate(engine::Key key);
    void ShowFocusRing();
    void PressDirection(bool isLeft);
    void ReleaseDirection(bool isLeft);

    bool leftHeld = false;
    bool rightHeld = false;
    bool downHeld = false;
    bool movingLeft = false;  ///< the direction of the running sideways routine
    engine::KeyboardFocus focus;
};

/// True while a screen over the others is open in `scene` (settings, records, a level's card).
bool OverlayOpen(const engine::Scene& scene);
/// Closes the topmost such screen; false when none was open.
bool CloseOverlay(const engine::Scene& scene);
