#include <cstddef>

#include "ads/manager_ads.hpp"
#include "engine/scene/scene.hpp"
#include "flow/event_dispatcher.hpp"
#include "playfield/control_game.hpp"
#include "screens/pool_holders.hpp"
#include "screens/ui_ingame.hpp"
#include "store/game_manager.hpp"
#include "store/level_progress.hpp"

namespace {
constexpr float kCountdownStep = 0.1f;
constexpr float kCountdownStart = 5.0f;
}  // namespace

void ControlGame::RegisterHandlers() {
    using Observer::MakeCallback;
    const std::pair<EventID, void (ControlGame::*)()> handlers[] = {
        {EventID::Lost, &ControlGame::OnLost},
        {EventID::Win, &ControlGame::OnWin},
        {EventID::Pause, &ControlGame::OnPause},
        {EventID::Continue, &ControlGame::OnContinue},
        {EventID::ReturnHome, &ControlGame::OnReturnHome},
        {EventID::Restart, &ControlGame::OnRestart},
        {EventID::NextLevel, &ControlGame::OnNextLevel},
        {EventID::Revival, &ControlGame::OnRevival},
        {EventID::GameOver, &ControlGame::OnGameOver},
    };
    for (const auto& [id, handler] : handlers) {
        Observer::RegisterListener(*this, id, MakeCallback(*this, handler));
    }
}

void ControlGame::Pause() {
    if (flow == FlowState::Playing) Observer::PostEvent(*this, EventID::Pause);
}
void ControlGame::Continue() {
    if (flow == FlowState::Paused) Observer::PostEvent(*this, EventID::Continue);
}
void ControlGame::Restart() {
    if (flow != FlowState::Home) Observer::PostEvent(*this, EventID::Restart);
}
void ControlGame::ReturnHome() {
    if (flow != FlowState::Home) Observer::PostEvent(*this, EventID::ReturnHome);
}
void ControlGame::NextLevel() {
    if (flow == FlowState::Won) Observer::PostEvent(*this, EventID::NextLevel);
}
void ControlGame::Revival() {
    if (flow == FlowState::Lost) Observer::PostEvent(*this, EventID::Revival);
}

void ControlGame::GameOver() {
    if (flow != FlowState::Lost) return;
    StopRoutine(cooldown);
    countTime = kCountdownStart;
    Observer::PostEvent(*this, EventID::GameOver);
}

void ControlGame::AskInterstitial(std::function<void()> action) {
    if (auto* ads = GetScene().Find<ManagerAds>()) {
        ads->ShowInterstitial(std::move(action));
    } else {
        action();  // without a facade there is nothing to show first
    }
}

void ControlGame::OnWin() {
    flow = FlowState::Won;
    // Stored before any advertisement: a program closed or killed during it keeps the unlock.
    // An outside level is no step of the series.
    auto* progress = GetScene().Find<LevelManager>();
    if (progress != nullptr && !outside) progress->SetLevel(levelIndex + 1);
    AskInterstitial([this, game = gameNumber] {
        if (game != gameNumber || flow != FlowState::Won) return;
        SpawnAudio(win);
        GetScene().SetTimeScale(0.0f);
    });
}

void ControlGame::OnLost() {
    StopCountdown();  // one countdown at a time
    flow = FlowState::Lost;
    SpawnAudio(lost);
    cooldown = StartRoutine(Count());
    GetScene().SetTimeScale(0.0f);
}

void ControlGame::OnPause() {
    flow = FlowState::Paused;
    // A pause during the 3-2-1 stays a pause.
    StopRoutine(resumeCount);
    if (auto* ui = GetScene().Find<UIIngame>()) ui->DisplayResumeCount(0);
    // A pause answered by Continue (or left) before its interstitial is done freezes nothing.
    AskInterstitial([this, game = gameNumber] {
        if (game == gameNumber && flow == FlowState::Paused) GetScene().SetTimeScale(0.0f);
    });
}

void ControlGame::OnContinue() {
    flow = FlowState::Playing;
    ResumePlay();
}

void ControlGame::OnReturnHome() {
    if (observer.gameLeaving) observer.gameLeaving();
    StopRoutine(resumeCount);
    LeaveGame();
    GetScene().SetTimeScale(0.0f);
    ClearBoard();
    holdType = -1;
}

void ControlGame::OnRestart() {
    if (gameMode != GameMode::Level) EndSavedGame();
    StartGame();
    GetScene().SetTimeScale(1.0f);
}

void ControlGame::OnNextLevel() {
    // After the last level, or an outside one, there is nothing further to read: back home.
    if (outside || static_cast<size_t>(levelIndex) + 1 >= levels.size()) {
        ReturnHome();
        return;
    }
    levelIndex += 1;
    StartGame();
    GetScene().SetTimeScale(1.0f);
}

void ControlGame::OnRevival() {
    flow = FlowState::RevivalPending;
    auto* ads = GetScene().Find<ManagerAds>();
    if (ads == nullptr) return;
    ads->ShowRewardedVideo([this, game = gameNumber](bool rewarded) {
        // A game that ended or was left meanwhile stays as it is.
        if (game != gameNumber || flow != FlowState::RevivalPending) return;
        if (rewarded) return ApplyRevival();
        StopCountdown();
        Observer::PostEvent(*this, EventID::GameOver);
    });
}

void ControlGame::ApplyRevival() {
    const CommandNote note(observer, {Command::Revive});
    StopCountdown();
    countTime = 0.0f;
    engine::ObjectPool* boxes = PoolOf<BoxPool>(GetScene());
    for (int x = 0; x < kBoardWidth; ++x) {
        for (int y = 9; y < kBoardHeight; ++y) {
            BoxRef& cell = Matrix[static_cast<size_t>(x)][static_cast<size_t>(y)];
            if (cell && boxes != nullptr) boxes->Despawn(cell->Object());
            cell = {};
        }
    }
    currentBox.clear();
    // Saved at once: a program closed before the next fall step resumes the revived board,
    // not the lost one.
    SaveRunningGame();
    flow = FlowState::Playing;
    GetScene().SetTimeScale(1.0f);
}

void ControlGame::OnGameOver() {
    flow = FlowState::GameOver;
    // The best and the record are stored before any advertisement: a program closed or killed
    // during it keeps them.
    if (!gameEnded) EndGame();
    AskInterstitial([this, game = gameNumber] {
        if (game != gameNumber) return;
        SpawnAudio(gameOver);
        GetScene().SetTimeScale(0.0f);
    });
}

bool ControlGame::Lost() const {
    return flow == FlowState::Lost || flow == FlowState::RevivalPending ||
           flow == FlowState::GameOver;
}

bool ControlGame::LostUnended() const {
    return Lost() && !gameEnded;
}

void ControlGame::LeaveGame() {
    StopCountdown();
    // Left unended, a lost game would resume lost: its piece locking again for more points.
    if (LostUnended()) EndGame();
    flow = FlowState::Home;
    ++gameNumber;
}

void ControlGame::EndGame() {
    gameEnded = true;
    UpdateBestManager();
    if (gameMode == GameMode::Level) return;
    RecordFinishedGame();
    EndSavedGame();
}

// Marks the mode's saved game finished: the next start in that mode is fresh.
void ControlGame::EndSavedGame() {
    GameManager* store = SavedGameOf(GetScene(), gameMode);
    if (store == nullptr) return;
    store->nextPiece = -1;
    store->SetNextPiece();
}

// A countdown stopped before its end starts afresh at the next loss.
void ControlGame::StopCountdown() {
    if (!GetScene().Routines().IsRunning(cooldown)) return;
    StopRoutine(cooldown);
    cooldown = {};
    countTime = kCountdownStart;
}

engine::Routine ControlGame::Count() {
    GetScene().Get<UIIngame>().DisplayCount();
    co_await engine::WaitRealSeconds(kCountdownStep);
    while (countTime > 0.0f) {
        countTime -= kCountdownStep;
        // Found again after each wait: nothing is held across a suspension.
        GetScene().Get<UIIngame>().DisplayCount();
        co_await engine::WaitRealSeconds(kCountdownStep);
    }
    StopRoutine(cooldown);
    countTime = kCountdownStart;
    Observer::PostEvent(*this, EventID::GameOver);
}
