#include "playfield/control_game.hpp"

int32_t ControlGame::DropDistance() const {
    if (currentBox.empty() || PieceSettled()) return 0;
    // The piece can fall d + 1 rows when every cell it would take is on the board and empty
    // or its own (its boxes are in Matrix where they stand now).
    for (int32_t d = 0;; ++d) {
        for (const BoxRef& piece : currentBox) {
            const Location below{piece->location.x, piece->location.y - d - 1};
            if (below.y < 0) return d;
            const BoxRef& cell = Matrix[static_cast<size_t>(below.x)][static_cast<size_t>(below.y)];
            if (cell && !CheckPieceItseft(below)) return d;
        }
    }
}

std::vector<Location> ControlGame::LandingCells() const {
    const int32_t rows = DropDistance();
    std::vector<Location> cells;
    for (const BoxRef& piece : currentBox)
        cells.push_back({piece->location.x, piece->location.y - rows});
    return cells;
}

void ControlGame::HardDrop() {
    const int32_t rows = PieceAnswersControls() ? DropDistance() : 0;
    if (rows == 0) return;
    const CommandNote note(observer, PlayerCommand::HardDrop);
    SpawnAudio(down);
    // One move of the whole way; the next fall step finds it resting and locks it, as if it
    // had fallen there row by row.
    UpdateOldLocation();
    for (BoxRef& piece : currentBox)
        piece->location.y -= rows;
    UpdateMatrix();
    rotatePivot.y -= rows;
    SaveRunningGame();
}
