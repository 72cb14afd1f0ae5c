#pragma once
#include <string>

#include "engine/scene/component.hpp"
#include "engine/scene/math.hpp"

namespace engine {

/// A world-space sprite: the backend draws the look named by `look` (with `variant`, e.g. a
/// box colour) over `size` world units at the object's position and scale, times `tint`.
class SpriteRenderer : public Component {
public:
    bool TakesFrameSteps() const override { return false; }
    std::string look;
    int variant = 0;
    Vec2 size{1.0f, 1.0f};
    Color color = kOpaqueWhite;
    Color tint = kOpaqueWhite;
    int layer = 0;

    /// The world size the sprite covers with the object's current scale.
    Vec2 CoveredSize() const;
};

}  // namespace engine
