/*
 * Converts between world units and canvas pixels around the camera object's position. Only the
 * screen height sets the scale, so a wider screen shows more world.
 */
#include "engine/render/camera.hpp"

#include "engine/scene/game_object.hpp"

namespace engine {

Vec2 Camera::WorldToScreen(Vec3 world, float screenWidth, float screenHeight) const {
    const Vec3 eye = Object().WorldPosition();
    const float ppu = PixelsPerUnit(screenHeight);
    // At height 720 and half height 6.4, ppu is 56.25: a point one unit above the eye lands at y
    // 303.75.
    return {screenWidth / 2.0f + (world.x - eye.x) * ppu,
            screenHeight / 2.0f - (world.y - eye.y) * ppu};
}

Vec3 Camera::ScreenToWorld(Vec2 screen, float screenWidth, float screenHeight) const {
    const Vec3 eye = Object().WorldPosition();
    const float ppu = PixelsPerUnit(screenHeight);
    return {eye.x + (screen.x - screenWidth / 2.0f) / ppu,
            eye.y - (screen.y - screenHeight / 2.0f) / ppu, 0.0f};
}

}  // namespace engine
