#include "screens/ui_home.hpp"

#include "engine/scene/scene.hpp"
#include "engine/scene/single_instance.hpp"
#include "engine/ui/widgets.hpp"
#include "playfield/control_game.hpp"
#include "screens/control_ui.hpp"
#include "screens/level_change.hpp"
#include "screens/ui_ingame.hpp"
#include "store/game_manager.hpp"

namespace {
void Show(const engine::Ref<engine::GameObject>& object, bool visible) {
    if (object) object->SetActive(visible);
}

constexpr float kHintSeconds = 1.6f;

// "BEST 1200", and "RESUME 340" beside it while a game of the mode waits to go on.
std::string Caption(const GameManager* saved) {
    if (saved == nullptr) return {};
    std::string text = "BEST " + std::to_string(saved->GetBest());
    // A next piece of -1 marks that no game is waiting; the score is not tested, so a waiting game
    // with no points still reads "RESUME 0".
    if (saved->GetNextPiece() != -1) text += "   RESUME " + std::to_string(saved->GetScore());
    return text;
}
}  // namespace

void UIHome::OnCreate() {
    engine::ClaimInstance(*this);
}

void UIHome::OnStart() {
    Show(ChangeLevel, false);
    Show(Home, true);
    if (Home) {
        if (auto* animator = Home->GetComponent<engine::Animator>()) animator->SetTrigger("IsPlay");
    }
}

void UIHome::OnUpdate() {
    if (!Home || !Home->ActiveInHierarchy()) return;
    if (hardModeCaption) hardModeCaption->text = Caption(GetScene().Find<HardModeManager>());
    if (classicCaption) classicCaption->text = Caption(GetScene().Find<ClassicManager>());
}

void UIHome::ShowLockedHint() {
    if (!lockedHint) return;
    lockedHint->text =
        "LOCKED: WIN LEVEL " + std::to_string(UnlockedLevelCount(GetScene())) + " FIRST";
    lockedHint->Object().SetActive(true);
    StopRoutine(hint);
    hint = StartRoutine(HideHintLater());
}

engine::Routine UIHome::HideHintLater() {
    co_await engine::WaitRealSeconds(kHintSeconds);
    if (lockedHint) lockedHint->Object().SetActive(false);
}

void UIHome::ChangeMode(int32_t mode) {
    ControlGame& game = GetScene().Get<ControlGame>();
    game.ReturnHome();  // a game still on screen is left first, as the home button leaves it
    UIIngame& ingame = GetScene().Get<UIIngame>();
    ControlUI& layers = GetScene().Get<ControlUI>();
    Show(ChangeLevel, mode == 0);
    Show(layers.IngameMenu, mode == 1 || mode == 2);
    game.gameMode = static_cast<GameMode>(mode);
    if (mode == 0) {
        Show(Home, false);
        Show(ingame.levelIngame, true);
        Show(ingame.classicAndHardModeIngame, false);
        Show(ingame.classicIngame, false);
        return;
    }
    Show(ingame.levelIngame, false);
    ingame.OnRestart();
    layers.ChangeMenu(1);
    Show(game.playField, true);
    Show(ingame.classicIngame, mode == 2);
    Show(ingame.classicAndHardModeIngame, true);
    game.StartGame();
}

void UIHome::BackToChangeMode() {
    ControlGame& game = GetScene().Get<ControlGame>();
    game.ReturnHome();
    GetScene().Get<ControlUI>().ChangeMenu(0);
    Show(game.playField, false);
    Show(ChangeLevel, false);
    Show(Home, true);
}

void UIHome::StartAs(GameMode mode, int32_t level) {
    ChangeMode(static_cast<int32_t>(mode));
    if (mode == GameMode::Level) LevelChange::Open(GetScene(), level);
}
