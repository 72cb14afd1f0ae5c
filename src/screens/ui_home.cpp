#include "screens/ui_home.hpp"

#include "engine/scene/single_instance.hpp"
#include "engine/ui/widgets.hpp"
#include "playfield/control_game.hpp"
#include "screens/control_ui.hpp"
#include "screens/ui_ingame.hpp"

engine::Ref<UIHome> UIHome::instance;

namespace {
void Show(const engine::Ref<engine::GameObject>& object, bool visible) {
    if (object) object->SetActive(visible);
}
}  // namespace

void UIHome::OnCreate() {
    engine::ClaimInstance(instance, *this);
}

void UIHome::OnStart() {
    Show(ChangeLevel, false);
    Show(Home, true);
    if (Home) {
        if (auto* animator = Home->GetComponent<engine::Animator>()) animator->SetTrigger("IsPlay");
    }
}

void UIHome::ChangeMode(int32_t mode) {
    ControlGame& game = *ControlGame::instance;
    game.ReturnHome();  // a game still on screen is left first, as the home button leaves it
    UIIngame& ingame = *UIIngame::instance;
    Show(ChangeLevel, mode == 0);
    Show(ControlUI::instance->IngameMenu, mode == 1 || mode == 2);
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
    ControlUI::instance->ChangeMenu(1);
    Show(game.playField, true);
    Show(ingame.classicIngame, mode == 2);
    Show(ingame.classicAndHardModeIngame, true);
    game.StartGame();
}

void UIHome::BackToChangeMode() {
    ControlGame::instance->ReturnHome();
    ControlUI::instance->ChangeMenu(0);
    Show(ControlGame::instance->playField, false);
    Show(ChangeLevel, false);
    Show(Home, true);
}
