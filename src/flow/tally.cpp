#include <cmath>

#include "engine/scene/scene.hpp"
#include "playfield/control_game.hpp"
#include "store/game_manager.hpp"

void ControlGame::OnUpdate() {
    // Game time stands still while paused, lost or over, and off screen nothing is played.
    if (playField && playField->ActiveInHierarchy()) {
        tally.seconds += GetScene().GetClock().DeltaTime();
    }
}

void ControlGame::StartTally(bool fresh) {
    const bool endless = gameMode != GameMode::Level;
    tally = !fresh && endless && RecordsManager::instance
                ? RecordsManager::instance->Running(gameMode)
                : GameTally{};
    if (fresh) UpdateTallyManager();
}

void ControlGame::UpdateTallyManager() {
    if (gameMode == GameMode::Level || !RecordsManager::instance) return;
    RecordsManager::instance->SaveRunning(gameMode, tally);
}

void ControlGame::RecordFinishedGame() {
    // Called where a game ends, once per game; Level games keep no records.
    if (SavedGameOf(gameMode) == nullptr || !RecordsManager::instance) return;
    RecordsManager::instance->Add({gameMode, score, tally.rows, tally.pieces,
                                   static_cast<int32_t>(std::lround(tally.seconds)),
                                   GetScene().GetPlatform().LocalTime()});
}
