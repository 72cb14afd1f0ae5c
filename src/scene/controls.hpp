#pragma once
#include "engine/render/camera.hpp"
#include "engine/scene/component.hpp"
#include "engine/ui/input.hpp"
#include "engine/ui/keyboard_focus.hpp"

/// The player's controls, from the keyboard and the on-screen buttons alike. Game keys act
/// only while a game is on screen with no menu or advertisement over it; every held
/// direction or fast fall is let go when focus is lost or a menu opens, so nothing sticks.
/// Outside play the arrows move a highlight over the buttons and Enter, Space or X click it.
class GameControls : public engine::Component, public engine::KeyHandler {
public:
    static engine::Ref<GameControls> instance;

    engine::Ref<engine::Camera> camera;
    engine::Ref<engine::GameObject> focusRing;  ///< drawn around the focused button

    void OnCreate() override;
    void OnUpdate() override;

    void KeyDown(engine::Key key) override;
    void KeyUp(engine::Key key) override;
    void FocusLost() override;

    /// True while a game is shown and in play, and no in-game menu or advertisement covers it.
    bool Playing() const;

private:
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
