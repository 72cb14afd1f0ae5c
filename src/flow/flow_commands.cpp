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
    Observer::PostEvent(*this, EventID::Pause);
}
void ControlGame::Continue() {
    Observer::PostEvent(*this, EventID::Continue);
}
void ControlGame::Restart() {
    Observer::PostEvent(*this, EventID::Restart);
}
void ControlGame::ReturnHome() {
    Observer::PostEvent(*this, EventID::ReturnHome);
}
void ControlGame::NextLevel() {
    Observer::PostEvent(*this, EventID::NextLevel);
}
void ControlGame::Revival() {
    Observer::PostEvent(*this, EventID::Revival);
}

void ControlGame::GameOver() {
    StopRoutine(cooldown);
    countTime = kCountdownStart;
    Observer::PostEvent(*this, EventID::GameOver);
}

void ControlGame::AskInterstitial(std::function<void()> action) {
    if (ManagerAds::Ins) {
        ManagerAds::Ins->ShowInterstitial(std::move(action));
    } else {
        action();  // without a facade there is nothing to show first
    }
}

void ControlGame::OnWin() {
    AskInterstitial([this] {
        if (LevelManager::instance) LevelManager::instance->SetLevel(levelIndex + 1);
        SpawnAudio(win);
        GetScene().SetTimeScale(0.0f);
    });
}

void ControlGame::OnLost() {
    SpawnAudio(lost);
    cooldown = StartRoutine(Count());
    GetScene().SetTimeScale(0.0f);
}

void ControlGame::OnPause() {
    // A pause during the 3-2-1 stays a pause.
    StopRoutine(resumeCount);
    if (UIIngame::instance) UIIngame::instance->DisplayResumeCount(0);
    AskInterstitial([this] { GetScene().SetTimeScale(0.0f); });
}

void ControlGame::OnContinue() {
    ResumePlay();
}

void ControlGame::OnReturnHome() {
    StopRoutine(resumeCount);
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
    // After the last level there is nothing further to read: back to the level list.
    if (static_cast<size_t>(levelIndex) + 1 >= levels.size()) {
        ReturnHome();
        return;
    }
    levelIndex += 1;
    StartGame();
    GetScene().SetTimeScale(1.0f);
}

void ControlGame::OnRevival() {
    if (!ManagerAds::Ins) return;
    ManagerAds::Ins->ShowRewardedVideo([this](bool rewarded) {
        // A countdown that ran out while the video showed has ended the game already; a late
        // reward does not bring a finished game back.
        if (!GetScene().Routines().IsRunning(cooldown)) return;
        StopRoutine(cooldown);
        if (!rewarded) {
            countTime = kCountdownStart;
            Observer::PostEvent(*this, EventID::GameOver);
            return;
        }
        countTime = 0.0f;
        for (int x = 0; x < kBoardWidth; ++x) {
            for (int y = 9; y < kBoardHeight; ++y) {
                BoxRef& cell = Matrix[static_cast<size_t>(x)][static_cast<size_t>(y)];
                if (cell && BoxPool::Pool) BoxPool::Pool->Despawn(cell->Object());
                cell = {};
            }
        }
        currentBox.clear();
        GetScene().SetTimeScale(1.0f);
    });
}

void ControlGame::OnGameOver() {
    AskInterstitial([this] {
        SpawnAudio(gameOver);
        GetScene().SetTimeScale(0.0f);
        UpdateBestManager();
        if (gameMode != GameMode::Level) {
            RecordFinishedGame();
            EndSavedGame();
        }
    });
}

// Marks the mode's saved game finished: the next start in that mode is fresh.
void ControlGame::EndSavedGame() {
    GameManager* store = SavedGameOf(gameMode);
    if (store == nullptr) return;
    store->nextPiece = -1;
    store->SetNextPiece();
}

engine::Routine ControlGame::Count() {
    UIIngame::instance->DisplayCount();
    co_await engine::WaitRealSeconds(kCountdownStep);
    while (countTime > 0.0f) {
        countTime -= kCountdownStep;
        UIIngame::instance->DisplayCount();
        co_await engine::WaitRealSeconds(kCountdownStep);
    }
    StopRoutine(cooldown);
    countTime = kCountdownStart;
    Observer::PostEvent(*this, EventID::GameOver);
}
