#include "playfield/control_game.hpp"

void ControlGame::SpawnPiece(PieceType type, Location pivot) {
    // The boxes of the previous piece stay in Matrix: they are settled now.
    currentBox.clear();
    isLocked = false;
    heldThisPiece = false;
    currentType = type;
    currentColor = nextColor;
    const rules::Piece spawned = rules::SpawnedPiece(type, pivot);
    if (spawned.count > 0) {
        for (const Location& at : spawned)
            SpawnNewBox(at);
        rotatePivot = spawned.pivot;
    }
    for (const BoxRef& piece : currentBox)
        piece->color = static_cast<BoxColor>(currentColor);
    UpdatePivotManager();
}
