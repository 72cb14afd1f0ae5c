/*
 * Replaces the falling piece with a new one around `pivot`, coloured by nextColor, so a caller
 * sets nextColor before the call and draws the following piece after it.
 */
#include "playfield/control_game.hpp"
#include "playfield/shapes.hpp"

void ControlGame::SpawnPiece(PieceType type, Location pivot) {
    // The boxes of the previous piece stay in Matrix: they are settled now.
    currentBox.clear();
    isLocked = false;
    // HoldFallingPiece sets this to true again after its own spawn.
    heldThisPiece = false;
    currentType = type;
    currentColor = nextColor;
    const std::vector<Location> cells = BoardCells(type);
    if (!cells.empty()) {
        for (const Location& offset : cells)
            SpawnNewBox({pivot.x + offset.x, pivot.y + offset.y});
        const Location pivotOffset = PivotOffset(type);
        rotatePivot = {pivot.x + pivotOffset.x, pivot.y + pivotOffset.y};
    }
    for (const BoxRef& piece : currentBox)
        piece->color = static_cast<BoxColor>(currentColor);
    UpdatePivotManager();
}
