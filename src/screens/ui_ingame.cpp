#include "screens/ui_ingame.hpp"

#include <cmath>
#include <string>

#include "engine/scene/scene.hpp"
#include "engine/scene/single_instance.hpp"
#include "flow/event_dispatcher.hpp"
#include "screens/control_ui.hpp"
#include "screens/level_change.hpp"
#include "screens/ui_home.hpp"

namespace {

void Show(const engine::Ref<engine::GameObject>& object, bool visible) {
    if (object) object->SetActive(visible);
}

void Write(const engine::Ref<engine::UIText>& widget, int32_t value) {
    if (widget) widget->text = std::to_string(value);
}

// Rounds to the nearest integer, halves to the even neighbour.
int32_t RoundHalfEven(float value) {
    // nearbyint follows the current rounding mode; the default one sends 2.5 to 2 and 3.5 to 4. A
    // plain cast would cut 2.9 down to 2.
    return static_cast<int32_t>(std::nearbyint(value));
}

// Shows exactly the icon whose index is the mission kind; absent entries are skipped.
void ShowMissionIcon(const std::vector<engine::Ref<engine::GameObject>>& icons, MissonType type) {
    for (size_t i = 0; i < icons.size(); ++i) {
        if (icons[i]) icons[i]->SetActive(static_cast<int32_t>(i) == static_cast<int32_t>(type));
    }
}

}  // namespace

void UIIngame::OnCreate() {
    engine::ClaimInstance(*this);
}

void UIIngame::OnStart() {
    using Observer::MakeCallback;
    // Restart, NextLevel and Revival share one handler because all this screen has to do for them
    // is clear its menus. Continue differs: it hides the pause menu alone.
    const std::pair<EventID, Observer::Callback> handlers[] = {
        {EventID::ReturnHome, MakeCallback(*this, &UIIngame::OnReturnHome)},
        {EventID::Pause, MakeCallback(*this, "show pause", [this] { DisplayPause(true); })},
        {EventID::Continue, MakeCallback(*this, "hide pause", [this] { DisplayPause(false); })},
        {EventID::Restart, MakeCallback(*this, &UIIngame::OnRestart)},
        {EventID::NextLevel, MakeCallback(*this, &UIIngame::OnRestart)},
        {EventID::Lost, MakeCallback(*this, &UIIngame::OnLost)},
        {EventID::Win, MakeCallback(*this, &UIIngame::OnWin)},
        {EventID::GameOver, MakeCallback(*this, &UIIngame::OnGameOver)},
        {EventID::Revival, MakeCallback(*this, &UIIngame::OnRestart)},
    };
    for (const auto& [id, callback] : handlers)
        Observer::RegisterListener(*this, id, callback);
    Show(pauseMenu, false);
    Show(gameOverMenu, false);
    Show(lostMenu, false);
    Show(winMenu, false);
}

void UIIngame::DisplayLevel() {
    const ControlGame& game = GetScene().Get<ControlGame>();
    Write(levelText, game.levelIndex + 1);
    // An outside level has no number in the series.
    if (game.outside && levelText) levelText->text = "-";
}
void UIIngame::DisplayScore() {
    Write(scoreText, GetScene().Get<ControlGame>().score);
}
void UIIngame::DisplayBest() {
    Write(bestText, GetScene().Get<ControlGame>().best);
}

void UIIngame::DisplayMission1() {
    const ControlGame& game = GetScene().Get<ControlGame>();
    const LevelInfo* level = game.PlayingLevel();
    ShowMissionIcon(mission1, level != nullptr ? level->misson1.type : MissonType::None);
    Write(mission1Text, game.mission1Value);
}

void UIIngame::DisplayMission2() {
    const ControlGame& game = GetScene().Get<ControlGame>();
    const LevelInfo* level = game.PlayingLevel();
    const MissonType type = level != nullptr ? level->misson2.type : MissonType::None;
    ShowMissionIcon(mission2, type);
    if (!mission2Text) return;
    if (type != MissonType::None) {
        Write(mission2Text, game.mission2Value);
        mission2Text->Object().SetActive(true);
    } else {
        mission2Text->Object().SetActive(false);
    }
}

void UIIngame::DisplaySpeed() {
    const ControlGame& game = GetScene().Get<ControlGame>();
    constexpr float kSpeedStep = 0.04f;
    Write(speed, RoundHalfEven((game.timeToMoveDownLow - game.timeToMoveDown) / kSpeedStep + 1.0f));
}

void UIIngame::DisplayCount() {
    Write(countTime, RoundHalfEven(GetScene().Get<ControlGame>().countTime));
}

void UIIngame::DisplayMode() {
    if (!modeText) return;
    const ControlGame& game = GetScene().Get<ControlGame>();
    switch (game.gameMode) {
        case GameMode::Level:
            // An outside level's name says what it is ("CHALLENGE", "DAILY 2026-05-04").
            modeText->text = game.outside ? game.outside->level.levelName
                                          : "LEVEL " + std::to_string(game.levelIndex + 1);
            break;
        case GameMode::HardMode:
            modeText->text = "HARD MODE";
            break;
        case GameMode::Classic:
            modeText->text = "CLASSIC";
            break;
    }
}

// Zero and negative values hide the text object and leave its old text in place; it is rewritten
// before the next number shows.
void UIIngame::DisplayResumeCount(int left) {
    if (!resumeCountText) return;
    resumeCountText->Object().SetActive(left > 0);
    if (left > 0) resumeCountText->text = std::to_string(left);
}

void UIIngame::DisplayPause(bool isPause) {
    if (isPause) {
        ShowMenu(pauseMenu);
    } else {
        Show(pauseMenu, false);
    }
}

// The order matters: OnRestart hides all four menus, this one included, so the wanted menu has to
// be shown afterwards.
void UIIngame::ShowMenu(const engine::Ref<engine::GameObject>& menu) {
    OnRestart();
    Show(menu, true);
}

void UIIngame::OnRestart() {
    Show(pauseMenu, false);
    Show(winMenu, false);
    Show(lostMenu, false);
    Show(gameOverMenu, false);
}

void UIIngame::OnRevival() {
    OnRestart();
}
void UIIngame::OnLost() {
    ShowMenu(lostMenu);
}
void UIIngame::OnWin() {
    const ControlGame& game = GetScene().Get<ControlGame>();
    if (winSummary) {
        winSummary->text = "SCORE " + std::to_string(game.score) + "   PIECES " +
                           std::to_string(game.Tally().pieces);
    }
    ShowMenu(winMenu);
}
void UIIngame::OnGameOver() {
    ShowMenu(gameOverMenu);
}

void UIIngame::OnReturnHome() {
    GetScene().Get<ControlUI>().ChangeMenu(static_cast<int32_t>(Menu::Home));
    OnRestart();
    const ControlGame& game = GetScene().Get<ControlGame>();
    Show(game.playField, false);
    UIHome& home = GetScene().Get<UIHome>();
    if (game.gameMode == GameMode::Level) {
        if (home.Content) {
            if (auto* view = home.Content->GetComponent<AddLevelView>()) view->UpdateLock();
        }
    } else {
        Show(home.ChangeLevel, false);
    }
}
