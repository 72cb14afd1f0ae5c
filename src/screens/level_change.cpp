#include "screens/level_change.hpp"

#include <string>

#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"
#include "playfield/control_game.hpp"
#include "screens/control_ui.hpp"
#include "screens/level_card.hpp"
#include "screens/ui_home.hpp"
#include "screens/ui_ingame.hpp"
#include "store/level_progress.hpp"

int32_t UnlockedLevelCount(const engine::Scene& scene) {
    const LevelManager* progress = scene.Find<LevelManager>();
    return progress != nullptr ? static_cast<int32_t>(progress->levels.size()) : 0;
}

namespace {
void ShowWidget(engine::Component* widget, bool visible) {
    if (widget != nullptr) widget->Object().SetActive(visible);
}
}  // namespace

void LevelChange::ScrollCellIndex(int32_t lvValue) {
    const int32_t unlocked = UnlockedLevelCount(GetScene());
    level = lvValue + 1;
    if (levelText) levelText->text = std::to_string(level);
    ShowWidget(theLock.Get(), level > unlocked);
    ShowWidget(curLevel.Get(), level == unlocked);
    ShowWidget(theDone.Get(), level < unlocked);
}

void LevelChange::Tap() const {
    if (UnlockedLevelCount(GetScene()) < level) {
        if (auto* home = GetScene().Find<UIHome>()) home->ShowLockedHint();
        return;
    }
    const int32_t chosen = level;
    engine::Scene& scene = GetScene();
    if (auto* card = scene.Find<LevelCard>()) {
        card->Show(chosen, [&scene, chosen] { Open(scene, chosen); });
    } else {
        Open(scene, chosen);
    }
}

void LevelChange::Open(engine::Scene& scene, int32_t level) {
    if (UnlockedLevelCount(scene) < level) return;
    ControlGame& game = scene.Get<ControlGame>();
    game.ReturnHome();  // a game still on screen is left first
    UIIngame& ui = scene.Get<UIIngame>();
    ui.OnRestart();  // no menu of an earlier game covers the new one
    if (game.playField) game.playField->SetActive(true);
    game.levelIndex = level - 1;
    game.StartGame();
    scene.Get<ControlUI>().ChangeMenu(1);
    ui.DisplayLevel();
    ui.DisplayMission1();
    ui.DisplayMission2();
}

void AddLevelView::UpdateLock() {
    const int32_t unlocked = UnlockedLevelCount(GetScene());
    // A recycled cell shows the level it was last filled with, which after scrolling is not
    // its child index + 1; each cell is refreshed by its own level number.
    for (engine::GameObject* child : Object().Children()) {
        auto* cell = child->GetComponent<LevelChange>();
        if (cell == nullptr) continue;
        const int32_t i = cell->level - 1;
        if (i < 0 || i >= unlocked) continue;
        ShowWidget(cell->theLock.Get(), false);
        ShowWidget(cell->curLevel.Get(), i == unlocked - 1);
        ShowWidget(cell->theDone.Get(), i < unlocked - 1);
    }
}
