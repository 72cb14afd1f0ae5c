#include "screens/ghost_piece.hpp"

#include "engine/render/sprite_renderer.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/single_instance.hpp"
#include "playfield/control_game.hpp"

void GhostPiece::OnCreate() {
    engine::ClaimInstance(*this);
}

void GhostPiece::OnLateUpdate() {
    const ControlGame* game = GetScene().Find<ControlGame>();
    const bool inPlay = game != nullptr && game->playField && game->playField->ActiveInHierarchy();
    // A piece at rest covers its own landing cells: nothing to show.
    if (!enabled || !inPlay || game->DropDistance() == 0) return Hide();
    cells = game->LandingCells();
    const int color = static_cast<int>(game->currentBox.front()->color);
    for (size_t i = 0; i < outlines.size() || i < cells.size(); ++i) {
        engine::GameObject& outline = Outline(i);
        outline.SetActive(i < cells.size());
        if (i >= cells.size()) continue;
        const engine::Vec2 at = game->PosOfBox(cells[i]);
        outline.SetWorldPosition({at.x, at.y, 0.0f});
        outline.GetComponent<engine::SpriteRenderer>()->variant = color;
    }
}

void GhostPiece::Hide() {
    cells.clear();
    for (const auto& outline : outlines) {
        if (outline) outline->SetActive(false);
    }
}

engine::GameObject& GhostPiece::Outline(size_t index) {
    while (outlines.size() <= index) {
        engine::GameObject& object = GetScene().CreateObject("GhostBox", &Object());
        object.AddComponent<engine::SpriteRenderer>([this](engine::SpriteRenderer& sprite) {
            sprite.look = "ghost";
            sprite.size = {boxSize, boxSize};
            sprite.layer = layer;
        });
        outlines.push_back(object.Self());
    }
    return *outlines[index];
}
