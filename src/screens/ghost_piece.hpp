#pragma once
#include <vector>

#include "engine/scene/component.hpp"
#include "engine/scene/game_object.hpp"
#include "playfield/game_types.hpp"

/// The landing shadow: outlines, in the falling piece's colour, of the cells where it would
/// come to rest, drawn under the boxes. It changes no rule; it follows the piece after every
/// frame's moves and fall steps.
class GhostPiece : public engine::Component {
public:
    bool enabled = true;
    float boxSize = 0.47f;  ///< world units, as the board's boxes
    int layer = 9;          ///< under the boxes, over the board

    void OnCreate() override;
    void OnLateUpdate() override;
    bool TakesLateStep() const override { return true; }
    /// The cells outlined now; empty while nothing is shown.
    const std::vector<Location>& Cells() const { return cells; }

private:
    void Hide();
    engine::GameObject& Outline(size_t index);

    std::vector<Location> cells;
    std::vector<engine::Ref<engine::GameObject>> outlines;
};
