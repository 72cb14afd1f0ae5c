#include "engine/backend/raster/canvas_fit.hpp"

#include <algorithm>

namespace engine::raster {

CanvasFit FitCanvas(float windowWidth, float windowHeight) {
    if (windowWidth <= 0.0f || windowHeight <= 0.0f) return {};
    const float scale = std::min(windowWidth / kCanvasWidth, windowHeight / kCanvasHeight);
    return {scale, (windowWidth - kCanvasWidth * scale) / 2.0f,
            (windowHeight - kCanvasHeight * scale) / 2.0f};
}

}  // namespace engine::raster
