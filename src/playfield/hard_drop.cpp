#include "playfield/control_game.hpp"

int32_t ControlGame::DropDistance() const {
    if (currentBox.empty() || PieceSettled()) return 0;
    return rules::DropDistance(SettledColors(), PieceCells());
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
    const CommandNote note(observer, {Command::HardDrop});
    SpawnAudio(down);
    // One move of the whole way; the next fall step finds it resting and locks it, as if it
    // had fallen there row by row.
    ShiftPiece({0, -rows});
    SaveRunningGame();
}
