#pragma once
#include "engine/scene/component.hpp"
#include "engine/scene/math.hpp"

namespace engine {

/// An orthographic camera centred on its object's world position.
class Camera : public Component {
public:
    bool TakesFrameSteps() const override { return false; }
    float orthographicHalfHeight = 6.4f;

    /// Canvas pixels (origin top left, y down) of a world point on a screen of the given size.
    Vec2 WorldToScreen(Vec3 world, float screenWidth, float screenHeight) const;
    Vec3 ScreenToWorld(Vec2 screen, float screenWidth, float screenHeight) const;
    float PixelsPerUnit(float screenHeight) const {
        return screenHeight / (2.0f * orthographicHalfHeight);
    }
};

}  // namespace engine
