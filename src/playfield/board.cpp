#include <string>

#include "engine/render/sprite_renderer.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/single_instance.hpp"
#include "playfield/control_game.hpp"
#include "screens/pool_holders.hpp"

void ControlGame::OnCreate() {
    // Portrait is the only layout the canvas has, so there is no orientation to set.
    if (!engine::ClaimInstance(*this)) return;
    Object().MarkSurviveSceneChange();
    for (auto& column : Matrix)
        column.fill({});
    currentBox.clear();
    oldLocation.clear();
    nextColor = -1;
}

engine::Vec2 ControlGame::PosOfBox(Location location) const {
    const auto x = static_cast<float>(location.x);
    const auto y = static_cast<float>(location.y);
    const float dx = lengthOfBox * x;
    const float dy = lengthOfBox * y;
    return {firstPos.x + dx, firstPos.y + dy};
}

namespace {

// Callers only pass cells of the board and colours with a template; a slip is logged, not
// followed into memory outside the board. The board-box pool to place it with, or null.
engine::ObjectPool* PoolToPlace(const ControlGame& game, Location location, int color) {
    engine::ObjectPool* boxes = PoolOf<BoxPool>(game.GetScene());
    if (OnBoard(location) && color >= 0 && static_cast<size_t>(color) < game.box.size() &&
        game.box[static_cast<size_t>(color)] && boxes != nullptr) {
        return boxes;
    }
    game.GetScene().GetLog().Warning("box not placed at (" + std::to_string(location.x) + ", " +
                                     std::to_string(location.y) + ") with colour " +
                                     std::to_string(color));
    return nullptr;
}

// Empties a cell, returning its box to the pool.
void ReplaceOccupant(engine::ObjectPool& boxes, BoxRef& cell) {
    if (cell) boxes.Despawn(cell->Object());
    cell = {};
}

}  // namespace

void ControlGame::SpawnBox(Location location, BoxColor color) {
    engine::ObjectPool* boxes = PoolToPlace(*this, location, static_cast<int>(color));
    if (boxes == nullptr) return;
    const engine::Vec2 at = PosOfBox(location);
    engine::GameObject& copy = boxes->Spawn(box[static_cast<size_t>(color)], {at.x, at.y, 0.0f});
    if (auto* sprite = copy.GetComponent<engine::SpriteRenderer>())
        sprite->tint = engine::kOpaqueWhite;
    BoxRef placed = copy.GetRef<ControlBox>();
    placed->location = location;
    placed->color = color;
    BoxRef& cell = Cell(location);
    ReplaceOccupant(*boxes, cell);
    cell = placed;
}

void ControlGame::SpawnNewBox(Location location) {
    engine::ObjectPool* boxes = PoolToPlace(*this, location, currentColor);
    if (boxes == nullptr) return;
    const engine::Vec2 at = PosOfBox(location);
    engine::GameObject& copy =
        boxes->Spawn(box[static_cast<size_t>(currentColor)], {at.x, at.y, 0.0f});
    copy.SetLocalScale({1.0f, 1.0f, 1.0f});
    // A pooled box may have gone back in mid-flash: a piece's box is always opaque.
    if (auto* sprite = copy.GetComponent<engine::SpriteRenderer>())
        sprite->tint = engine::kOpaqueWhite;
    BoxRef placed = copy.GetRef<ControlBox>();
    placed->location = location;
    BoxRef& cell = Cell(location);
    ReplaceOccupant(*boxes, cell);
    cell = placed;
    currentBox.push_back(placed);
}

void ControlGame::UpdateOldLocation() {
    oldLocation.clear();
    for (const BoxRef& piece : currentBox)
        oldLocation.push_back(piece->location);
}

void ControlGame::UpdateMatrix() {
    // Empty every old cell before filling a new one: the piece may move onto its own cells.
    for (const Location& old : oldLocation)
        Cell(old) = {};
    for (const BoxRef& piece : currentBox) {
        const Location at = piece->location;
        Cell(at) = piece;
        const engine::Vec2 position = PosOfBox(at);
        piece->Object().SetWorldPosition({position.x, position.y, 0.0f});
    }
}

void ControlGame::ShiftPiece(Location by) {
    UpdateOldLocation();
    for (BoxRef& piece : currentBox)
        piece->location = {piece->location.x + by.x, piece->location.y + by.y};
    UpdateMatrix();
    rotatePivot = {rotatePivot.x + by.x, rotatePivot.y + by.y};
}

rules::Grid ControlGame::Colors() const {
    rules::Grid grid;
    for (int32_t x = 0; x < kBoardWidth; ++x) {
        for (int32_t y = 0; y < kBoardHeight; ++y) {
            if (const BoxRef& cell = Cell({x, y})) grid.Put({x, y}, cell->color);
        }
    }
    return grid;
}

rules::Grid ControlGame::SettledColors() const {
    rules::Grid grid = Colors();
    for (const Location& at : PieceCells())
        grid.Empty(at);
    return grid;
}

std::vector<Location> ControlGame::PieceCells() const {
    std::vector<Location> cells;
    cells.reserve(currentBox.size());
    for (const BoxRef& piece : currentBox)
        cells.push_back(piece->location);
    return cells;
}
