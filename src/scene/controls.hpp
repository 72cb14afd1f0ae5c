#pragma once
#include <functional>
#include <optional>

#include "engine/render/camera.hpp"
#include "engine/scene/component.hpp"
#include "engine/ui/input.hpp"
#include "engine/ui/keyboard_focus.hpp"
#include "scene/held_controls.hpp"
#include "store/control_bindings.hpp"

/// The one way commands reach the game: keys, the controller, the on-screen buttons, touch
/// gestures, scripts, replays, the computer player and the settings all give them here, and
/// here is kept what the player holds down. Keys act through the player's bindings; the
/// player's devices act only while a game is on screen with no menu or advertisement over
/// it, and every held direction or fast fall is let go when focus is lost or a menu opens,
/// so nothing sticks. Outside play the arrows (or the d-pad) move a highlight over the
/// buttons, Enter, Space, X or A click it and Escape or B goes back.
class GameControls : public engine::Component, public engine::KeyHandler {
public:
    engine::Ref<engine::Camera> camera;
    engine::Ref<engine::GameObject> focusRing;  ///< drawn around the focused button
    Bindings keys = DefaultKeyBindings();
    Bindings pad = DefaultPadBindings();
    /// While set, the game on screen plays itself (a replay watched in the player's scene): the
    /// player's devices give it nothing, and their pause control calls this instead.
    std::function<void()> watchStopper;

    void OnCreate() override;
    void OnUpdate() override;

    void KeyDown(engine::Key key) override;
    void KeyUp(engine::Key key) override;
    void FocusLost() override;

    /// A command from `source`: a control pressed or let go, or a setting changed.
    void Give(const GameCommand& command, Source source = Source::Direct);
    bool Holds(Command control) const { return held.Holds(control); }

    /// True while a game is shown and in play (not counting down to go on), and no in-game
    /// menu, screen or advertisement covers it.
    bool Playing() const;

private:
    std::optional<Control> Bound(engine::Key key) const;
    void Back(bool pauseKey);
    void ReleaseHeld();
    void Navigate(engine::Key key);
    void ShowFocusRing();

    HeldControls held;
    engine::KeyboardFocus focus;
};

/// True while a screen over the others is open in `scene` (settings, records, a level's card).
bool OverlayOpen(const engine::Scene& scene);
/// Closes the topmost such screen; false when none was open.
bool CloseOverlay(const engine::Scene& scene);
