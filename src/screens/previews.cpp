#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"
#include "playfield/shapes.hpp"
#include "screens/pool_holders.hpp"
#include "screens/ui_ingame.hpp"

namespace {
engine::ObjectPool* PreviewPool(const engine::Scene& scene, bool isNext) {
    return isNext ? PoolOf<NextPool>(scene) : PoolOf<HoldPool>(scene);
}
}  // namespace

void UIIngame::SpawnPiece(PieceType type, Location pivot, bool isNext) {
    engine::ObjectPool* pool = PreviewPool(GetScene(), isNext);
    if (pool != nullptr) pool->DespawnAll();
    if (!IsPieceType(static_cast<int>(type))) return;
    for (const Location& offset : PreviewCells(type)) {
        SpawnHoldNext({pivot.x + offset.x, pivot.y + offset.y}, isNext, type);
    }
}

void UIIngame::SpawnHoldNext(Location location, bool isNext, PieceType type) {
    const ControlGame& game = GetScene().Get<ControlGame>();
    engine::ObjectPool* pool = PreviewPool(GetScene(), isNext);
    const int32_t color = isNext ? game.nextColor : game.holdColor;
    // A colour without a template (a damaged save can carry one) draws nothing.
    if (pool == nullptr || !IsBoxColor(color) || !box[static_cast<size_t>(color)]) return;
    engine::GameObject& copy = pool->Spawn(box[static_cast<size_t>(color)]);
    const engine::Vec2 at = PosOfNextBox(location, type);
    copy.SetLocalPosition({at.x, at.y, 0.0f});
    copy.SetLocalScale({1.0f, 1.0f, 1.0f});
}

engine::Vec2 UIIngame::PosOfNextBox(Location location, PieceType type) const {
    const ControlGame& game = GetScene().Get<ControlGame>();
    const float length = game.lengthOfBox;
    const float cell = 47.0f * length;
    const float half = 23.5f * length;
    const auto x = static_cast<float>(location.x);
    const auto y = static_cast<float>(location.y);
    switch (type) {
        case PieceType::I:
        case PieceType::Two:
            return {(firstNextPos.x - half) + cell * x, (firstNextPos.y + half) + cell * y};
        case PieceType::Square:
        case PieceType::SmallL:
            return {(firstNextPos.x - half) + cell * x, firstNextPos.y + cell * y};
        default:
            return {firstNextPos.x + cell * x, firstNextPos.y + cell * y};
    }
}
