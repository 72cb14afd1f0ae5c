#include "scene/controls.hpp"

#include "ads/manager_ads.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/single_instance.hpp"
#include "playfield/control_game.hpp"
#include "screens/control_ui.hpp"
#include "screens/ui_home.hpp"
#include "screens/ui_ingame.hpp"

engine::Ref<GameControls> GameControls::instance;

namespace {
bool Visible(const engine::Ref<engine::GameObject>& object) {
    return object && object->ActiveInHierarchy();
}
bool AdOnScreen() {
    return ManagerAds::Ins && ManagerAds::Ins->IsShowingAd();
}
}  // namespace

void GameControls::OnCreate() {
    engine::ClaimInstance(instance, *this);
}

bool GameControls::Playing() const {
    if (!ControlGame::instance || !UIIngame::instance) return false;
    const ControlGame& game = *ControlGame::instance;
    const UIIngame& ui = *UIIngame::instance;
    if (!Visible(game.playField)) return false;
    // A lost game stays frozen until its revival or its end, also with no menu over it (a
    // revival asked for when no video can be shown); a paused one until Continue.
    if (game.Flow() != FlowState::Playing) return false;
    if (ControlUI::instance && !Visible(ControlUI::instance->IngameMenu)) return false;
    if (Visible(ui.pauseMenu) || Visible(ui.lostMenu) || Visible(ui.winMenu) ||
        Visible(ui.gameOverMenu)) {
        return false;
    }
    return !AdOnScreen();
}

void GameControls::OnUpdate() {
    if (Playing()) {
        focus.Clear();
    } else {
        ReleaseHeld();
    }
    ShowFocusRing();
}

void GameControls::Navigate(engine::Key key) {
    using engine::Key;
    if (!camera) return;
    switch (key) {
        case Key::Left:
            focus.Move(GetScene(), *camera, -1, 0);
            break;
        case Key::Right:
            focus.Move(GetScene(), *camera, 1, 0);
            break;
        case Key::Up:
            focus.Move(GetScene(), *camera, 0, -1);
            break;
        case Key::Down:
            focus.Move(GetScene(), *camera, 0, 1);
            break;
        case Key::Enter:
        case Key::Space:
        case Key::X:
            focus.Activate(GetScene());
            break;
        default:
            break;
    }
    ShowFocusRing();
}

void GameControls::ShowFocusRing() {
    if (!focusRing) return;
    engine::UIButton* focused = focus.Current(GetScene());
    focusRing->SetActive(focused != nullptr);
    if (focused == nullptr) return;
    focusRing->SetWorldPosition(focused->Object().WorldPosition());
    if (auto* ring = focusRing->GetComponent<engine::UIImage>()) {
        const engine::Vec3 scale = focused->Object().WorldScale();
        ring->size = {focused->size.x * scale.x + 0.12f, focused->size.y * scale.y + 0.12f};
    }
}

void GameControls::KeyDown(engine::Key key) {
    using engine::Key;
    if (!ControlGame::instance) return;
    // An advertisement takes the keyboard: only its own buttons can be reached.
    if (AdOnScreen()) return Navigate(key);
    ControlGame& game = *ControlGame::instance;
    if (key == Key::Escape || key == Key::P) {
        // The pause key also closes the pause menu, as players expect of it.
        if (UIIngame::instance && Visible(UIIngame::instance->pauseMenu)) {
            game.Continue();
        } else if (Playing()) {
            game.Pause();
        } else if (UIHome::instance && Visible(UIHome::instance->ChangeLevel) &&
                   !(ControlUI::instance && Visible(ControlUI::instance->IngameMenu))) {
            UIHome::instance->BackToChangeMode();
        }
        return;
    }
    if (!Playing()) return Navigate(key);
    switch (key) {
        case Key::Left:
            PressDirection(true);
            break;
        case Key::Right:
            PressDirection(false);
            break;
        case Key::Up:
        case Key::X:
            game.Rotate();
            break;
        case Key::Down:
            if (!downHeld) {
                downHeld = true;
                game.IncreaseSpeed();
            }
            break;
        case Key::C:
        case Key::Shift:
            game.Hold();
            break;
        default:
            break;
    }
}

void GameControls::KeyUp(engine::Key key) {
    using engine::Key;
    if (!ControlGame::instance) return;
    switch (key) {
        case Key::Left:
            ReleaseDirection(true);
            break;
        case Key::Right:
            ReleaseDirection(false);
            break;
        case Key::Down:
            if (downHeld) {
                downHeld = false;
                ControlGame::instance->DecreaseSpeed();
            }
            break;
        default:
            break;
    }
}

void GameControls::FocusLost() {
    ReleaseHeld();
    if (Playing() && ControlGame::instance) ControlGame::instance->Pause();
}

void GameControls::PressDirection(bool isLeft) {
    bool& held = isLeft ? leftHeld : rightHeld;
    held = true;
    movingLeft = isLeft;
    ControlGame::instance->MoveHorizontal(isLeft);
}

void GameControls::ReleaseDirection(bool isLeft) {
    bool& held = isLeft ? leftHeld : rightHeld;
    if (!held) return;
    held = false;
    // Only the direction pressed last has a running routine; the other one takes over.
    if (movingLeft != isLeft) return;
    ControlGame::instance->StopHorizontal();
    const bool otherHeld = isLeft ? rightHeld : leftHeld;
    if (otherHeld) PressDirection(!isLeft);
}

void GameControls::ReleaseHeld() {
    if (!ControlGame::instance) return;
    if (leftHeld || rightHeld) {
        leftHeld = rightHeld = false;
        ControlGame::instance->StopHorizontal();
    }
    if (downHeld) {
        downHeld = false;
        ControlGame::instance->DecreaseSpeed();
    }
}
