#include "playfield/control_game.hpp"
#include "store/game_manager.hpp"

void ControlGame::UpdateScoreManager() {
    GameManager* saved = SavedGameOf(GetScene(), gameMode);
    if (saved == nullptr) return;
    saved->score = score;
    saved->SetScore();
}

void ControlGame::UpdateBestManager() {
    GameManager* saved = SavedGameOf(GetScene(), gameMode);
    if (saved == nullptr) return;
    // The persisted best decides, not the store's field or the one shown.
    if (saved->GetBest() >= score) return;
    saved->best = score;
    saved->SetBest();
}

void ControlGame::UpdateMatrixManager() {
    GameManager* saved = SavedGameOf(GetScene(), gameMode);
    if (saved == nullptr) return;
    saved->matrix = GameManager::EmptyBoard();
    for (size_t x = 0; x < Matrix.size(); ++x) {
        for (size_t y = 0; y < Matrix[x].size(); ++y) {
            if (const BoxRef& cell = Matrix[x][y]) saved->matrix[x][y] = cell->color;
        }
    }
    saved->SetMatrix();
}

void ControlGame::UpdateNextCurrentManager() {
    GameManager* saved = SavedGameOf(GetScene(), gameMode);
    if (saved == nullptr) return;
    saved->currentPiece.clear();
    // A lost game's piece has settled for good: saved as falling, a start after a kill during
    // the countdown would lock it again (its points too) and lose once more.
    for (const BoxRef& piece : currentBox) {
        if (piece && !Lost()) saved->currentPiece.push_back(piece->location);
    }
    saved->nextPiece = static_cast<int32_t>(nextType);
    saved->nextColor = nextColor;
    saved->SetCurrentPiece();
    saved->SetNextPiece();
    saved->SetNextColor();
}

void ControlGame::UpdateHoldManager() {
    GameManager* saved = SavedGameOf(GetScene(), gameMode);
    if (saved == nullptr) return;
    saved->holdPiece = holdType;
    saved->SetHoldPiece();
    saved->holdColor = holdColor;
    saved->SetHoldColor();
}

void ControlGame::UpdatePivotManager() {
    GameManager* saved = SavedGameOf(GetScene(), gameMode);
    if (saved == nullptr) return;
    saved->rotatePivot = rotatePivot;
    saved->SetRotatePivot();
}

void ControlGame::SaveRunningGame() {
    UpdateScoreManager();
    UpdateMatrixManager();
    UpdateNextCurrentManager();
    UpdateHoldManager();
    UpdatePivotManager();
    UpdateTallyManager();
}

void ControlGame::OnApplicationQuit() {
    // A lost game is ended at once, as its game over would end it: the save would otherwise
    // resume the lost board with its settled piece falling again. A running game whose new
    // piece still sits in the top row is not lost: it is kept.
    if (LostUnended()) EndGame();
}
