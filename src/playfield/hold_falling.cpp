#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"
#include "playfield/control_game.hpp"
#include "screens/pool_holders.hpp"
#include "screens/ui_ingame.hpp"

void ControlGame::HoldFallingPiece() {
    // Once per piece, as players of other games expect; a piece at rest stays where it is.
    if (currentBox.empty() || heldThisPiece || DropDistance() == 0) return;
    const auto falling = static_cast<int32_t>(currentType);
    const auto fallingColor = static_cast<int32_t>(currentBox.front()->color);
    for (const BoxRef& piece : currentBox) {
        Cell(piece->location) = {};
        if (engine::ObjectPool* pool = PoolOf<BoxPool>(GetScene())) pool->Despawn(piece->Object());
    }
    currentBox.clear();
    if (holdType == -1) {
        SpawnPiece(nextType, kSpawnPoint);
        ChangeNextPiece();
    } else {
        // SpawnPiece colours the piece with nextColor: the held colour stands in for it.
        const int32_t next = nextColor;
        nextColor = holdColor;
        SpawnPiece(static_cast<PieceType>(holdType), kSpawnPoint);
        nextColor = next;
    }
    holdType = falling;
    holdColor = fallingColor;
    heldThisPiece = true;
    if (auto* ui = GetScene().Find<UIIngame>()) {
        ui->SpawnPiece(nextType, {0, 0}, true);
        ui->SpawnPiece(static_cast<PieceType>(holdType), {0, 0}, false);
    }
    SaveRunningGame();
}
