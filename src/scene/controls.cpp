#include "scene/controls.hpp"

#include "ads/manager_ads.hpp"
#include "challenge/challenge_screen.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/single_instance.hpp"
#include "playfield/control_game.hpp"
#include "screens/control_ui.hpp"
#include "screens/level_card.hpp"
#include "screens/ui_home.hpp"
#include "screens/ui_ingame.hpp"
#include "screens/ui_records.hpp"
#include "screens/ui_settings.hpp"

namespace {

bool Visible(const engine::Ref<engine::GameObject>& object) {
    return object && object->ActiveInHierarchy();
}

// Keys that always go back in menus, whatever is bound: Escape and the controller's B and
// Back.
bool IsBackKey(engine::Key key) {
    return key == engine::Key::Escape || key == engine::Key::PadB || key == engine::Key::PadBack;
}

Source KeySource(engine::Key key) {
    return engine::IsPadKey(key) ? Source::Pad : Source::Keyboard;
}

bool AdOnScreen(const engine::Scene& scene) {
    const ManagerAds* ads = scene.Find<ManagerAds>();
    return ads != nullptr && ads->IsShowingAd();
}

template <class Screen>
Screen* OpenScreen(const engine::Scene& scene) {
    Screen* screen = scene.Find<Screen>();
    return screen != nullptr && screen->IsOpen() ? screen : nullptr;
}

}  // namespace

bool OverlayOpen(const engine::Scene& scene) {
    return OpenScreen<UISettings>(scene) != nullptr || OpenScreen<UIRecords>(scene) != nullptr ||
           OpenScreen<LevelCard>(scene) != nullptr || OpenScreen<ChallengeScreen>(scene) != nullptr;
}

bool CloseOverlay(const engine::Scene& scene) {
    // The settings may be open over a level's card or the records: the topmost goes first.
    if (auto* settings = OpenScreen<UISettings>(scene)) {
        settings->Close();
    } else if (auto* records = OpenScreen<UIRecords>(scene)) {
        records->Close();
    } else if (auto* card = OpenScreen<LevelCard>(scene)) {
        card->Close();
    } else if (auto* challenge = OpenScreen<ChallengeScreen>(scene)) {
        challenge->Close();
    } else {
        return false;
    }
    return true;
}

void GameControls::OnCreate() {
    engine::ClaimInstance(*this);
}

bool GameControls::Playing() const {
    const engine::Scene& scene = GetScene();
    const ControlGame* found = scene.Find<ControlGame>();
    const UIIngame* display = scene.Find<UIIngame>();
    if (found == nullptr || display == nullptr) return false;
    const ControlGame& game = *found;
    const UIIngame& ui = *display;
    if (!Visible(game.playField)) return false;
    // A lost game stays frozen until its revival or its end, also with no menu over it (a
    // revival asked for when no video can be shown); a paused one until Continue, and the
    // 3-2-1 after it.
    if (game.Flow() != FlowState::Playing || game.Resuming()) return false;
    const ControlUI* layers = scene.Find<ControlUI>();
    if (layers != nullptr && !Visible(layers->IngameMenu)) return false;
    if (Visible(ui.pauseMenu) || Visible(ui.lostMenu) || Visible(ui.winMenu) ||
        Visible(ui.gameOverMenu) || OverlayOpen(scene)) {
        return false;
    }
    return !AdOnScreen(scene);
}

void GameControls::OnUpdate() {
    if (Playing()) {
        focus.Clear();
    } else {
        ReleaseHeld();
    }
    ShowFocusRing();
}

std::optional<Control> GameControls::Bound(engine::Key key) const {
    return engine::IsPadKey(key) ? pad.ControlOf(key) : keys.ControlOf(key);
}

void GameControls::Navigate(engine::Key key) {
    using engine::Key;
    if (!camera) return;
    switch (key) {
        case Key::Left:
        case Key::PadLeft:
            focus.Move(GetScene(), *camera, -1, 0);
            break;
        case Key::Right:
        case Key::PadRight:
            focus.Move(GetScene(), *camera, 1, 0);
            break;
        case Key::Up:
        case Key::PadUp:
            focus.Move(GetScene(), *camera, 0, -1);
            break;
        case Key::Down:
        case Key::PadDown:
            focus.Move(GetScene(), *camera, 0, 1);
            break;
        case Key::Enter:
        case Key::Space:
        case Key::X:
        case Key::PadA:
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
    if (GetScene().Find<ControlGame>() == nullptr) return;
    // An advertisement takes the keyboard: only its own buttons can be reached.
    if (AdOnScreen(GetScene())) return Navigate(key);
    // The settings screen waiting for a key takes the next one.
    UISettings* settings = GetScene().Find<UISettings>();
    if (settings != nullptr && settings->TakeKey(key)) return;
    const std::optional<Control> control = Bound(key);
    if (Playing()) {
        if (control) Give({*control, Press::Down}, KeySource(key));
        return;
    }
    const bool pauseKey = control == Control::Pause;
    if (pauseKey || IsBackKey(key)) return Back(pauseKey);
    Navigate(key);
}

// Escape, Back or the pause key outside play: the screen on top closes, the pause menu
// continues, the level list goes back home; the pause key pauses the 3-2-1 again.
void GameControls::Back(bool pauseKey) {
    const engine::Scene& scene = GetScene();
    ControlGame& game = scene.Get<ControlGame>();
    if (CloseOverlay(scene)) return;
    const UIIngame* ui = scene.Find<UIIngame>();
    UIHome* home = scene.Find<UIHome>();
    const ControlUI* layers = scene.Find<ControlUI>();
    if (ui != nullptr && Visible(ui->pauseMenu)) {
        game.Continue();
    } else if (game.Resuming()) {
        if (pauseKey) game.Pause();
    } else if (home != nullptr && Visible(home->ChangeLevel) &&
               !(layers != nullptr && Visible(layers->IngameMenu))) {
        home->BackToChangeMode();
    }
}

void GameControls::KeyUp(engine::Key key) {
    if (const std::optional<Control> control = Bound(key))
        Give({*control, Press::Up}, KeySource(key));
}

void GameControls::Give(const GameCommand& command, Source source) {
    ControlGame* game = GetScene().Find<ControlGame>();
    if (game == nullptr) return;
    if (watchStopper && source != Source::Direct) {
        if (command.command == Command::Pause && command.press == Press::Down) watchStopper();
        return;
    }
    // The player's devices move only a game in play; letting go always counts.
    if (source != Source::Direct && command.press == Press::Down && !Playing()) return;
    held.Give(*game, command, source);
}

void GameControls::FocusLost() {
    // A watched game goes on as it was recorded.
    if (watchStopper) return;
    ReleaseHeld();
    ControlGame* game = GetScene().Find<ControlGame>();
    if (game == nullptr) return;
    // The 3-2-1 is no time to look away either: back to the pause menu.
    if (Playing() || game->Resuming()) game->Pause();
}

void GameControls::ReleaseHeld() {
    if (ControlGame* game = GetScene().Find<ControlGame>()) held.ReleaseAll(*game);
}
