#include <algorithm>

#include "playfield/control_game.hpp"

void ControlGame::Rotate() {
    Turn(rules::Spin::Clockwise);
}

void ControlGame::RotateBack() {
    Turn(rules::Spin::Anticlockwise);
}

void ControlGame::Turn(rules::Spin spin) {
    if (!PieceAnswersControls()) return;
    const CommandNote note(
        observer, {spin == rules::Spin::Clockwise ? Command::Rotate : Command::RotateBack});
    SpawnAudio(rotate);
    const std::vector<Location> cells = PieceCells();
    std::vector<Location> turned(cells.size());
    if (!rules::Turned(SettledColors(), cells, rotatePivot, currentType, spin, turned)) return;
    // The pivot stays where it is, also after a kick.
    UpdateOldLocation();
    for (size_t i = 0; i < currentBox.size(); ++i)
        currentBox[i]->location = turned[i];
    UpdateMatrix();
    SaveRunningGame();
}

int32_t ControlGame::CheckRotateAndHold(const std::vector<Location>& temp) const {
    return rules::TurnConflict(SettledColors(), temp, rotatePivot);
}

bool ControlGame::CheckPieceItseft(Location loc) const {
    return std::any_of(currentBox.begin(), currentBox.end(),
                       [loc](const BoxRef& piece) { return piece->location == loc; });
}
