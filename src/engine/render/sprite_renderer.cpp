/*
 * Computes a sprite's world size from its object's world scale, ignoring the sign that mirroring
 * gives.
 */
#include "engine/render/sprite_renderer.hpp"

#include <cmath>

#include "engine/scene/game_object.hpp"

namespace engine {

Vec2 SpriteRenderer::CoveredSize() const {
    const Vec3 scale = Object().WorldScale();
    return {size.x * std::fabs(scale.x), size.y * std::fabs(scale.y)};
}

}  // namespace engine
