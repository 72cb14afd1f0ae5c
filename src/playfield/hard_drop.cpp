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
    if (!PieceAnswersControls() || currentBox.empty()) return;
    const CommandNote note(observer, {Command::HardDrop});
    SpawnAudio(down);
    // One move of the whole way, then the lock step of the fall, as if it had fallen there row
    // by row: the next control already steers the next piece.
    if (const int32_t rows = DropDistance(); rows > 0) ShiftPiece({0, -rows});
    SaveRunningGame();
    StopRoutine(Down);
    // Before any fall routine has run (a board set up by hand) the normal period follows.
    Down = StartRoutine(MoveDown(fallPeriod > 0.0f ? fallPeriod : timeToMoveDown, true));
}
