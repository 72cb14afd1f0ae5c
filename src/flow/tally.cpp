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
    const RecordsManager* records = GetScene().Find<RecordsManager>();
    tally = !fresh && endless && records != nullptr ? records->Running(gameMode) : GameTally{};
    if (fresh) UpdateTallyManager();
}

void ControlGame::UpdateTallyManager() {
    RecordsManager* records = GetScene().Find<RecordsManager>();
    if (gameMode == GameMode::Level || records == nullptr) return;
    records->SaveRunning(gameMode, tally);
}

void ControlGame::RecordFinishedGame() {
    // Called where a game ends, once per game; Level games keep no records.
    RecordsManager* records = GetScene().Find<RecordsManager>();
    if (SavedGameOf(GetScene(), gameMode) == nullptr || records == nullptr) return;
    records->Add({gameMode, score, tally.rows, tally.pieces,
                  static_cast<int32_t>(std::lround(tally.seconds)),
                  GetScene().GetPlatform().LocalTime()});
}
