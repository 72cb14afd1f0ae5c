/*
 * Fits the 720 x 1280 canvas into a window and turns canvas rectangles into whole window pixels
 * through that fit.
 */
#include "engine/backend/raster/canvas_fit.hpp"

#include <algorithm>
#include <cmath>

namespace engine::raster {

CanvasFit FitCanvas(float windowWidth, float windowHeight) {
    if (windowWidth <= 0.0f || windowHeight <= 0.0f) return {};
    // The tighter axis sets the scale: a 1440 x 1280 window gives min(2, 1) = 1, with bars 360
    // wide left and right.
    const float scale = std::min(windowWidth / kCanvasWidth, windowHeight / kCanvasHeight);
    return {scale, (windowWidth - kCanvasWidth * scale) / 2.0f,
            (windowHeight - kCanvasHeight * scale) / 2.0f};
}

PixelRect SnapToWindow(const CanvasFit& fit, float left, float top, float right, float bottom) {
    const Vec2 a = fit.ToWindow({left, top});
    const Vec2 b = fit.ToWindow({right, bottom});
    auto round = [](float value) { return static_cast<int>(std::lround(value)); };
    return {round(a.x), round(a.y), round(b.x), round(b.y)};
}

}  // namespace engine::raster
