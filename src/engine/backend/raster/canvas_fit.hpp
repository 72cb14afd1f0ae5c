#pragma once
#include "engine/scene/math.hpp"

namespace engine {

/// The reference canvas every draw item and pointer position is given in (portrait).
inline constexpr float kCanvasWidth = 720.0f;
inline constexpr float kCanvasHeight = 1280.0f;

}  // namespace engine

namespace engine::raster {

/// The colour around and behind the canvas (the bars of a letterbox).
inline constexpr Color kBackdrop{8, 10, 18, 255};

/// Where the canvas sits in a window: scaled uniformly to fit, centred, bars outside.
struct CanvasFit {
    float scale = 1.0f;  ///< window pixels per canvas pixel
    float offsetX = 0.0f;
    float offsetY = 0.0f;

    Vec2 ToWindow(Vec2 canvas) const {
        return {offsetX + canvas.x * scale, offsetY + canvas.y * scale};
    }
    /// Points in the bars map outside the canvas (negative or past its size).
    Vec2 ToCanvas(Vec2 window) const {
        return {(window.x - offsetX) / scale, (window.y - offsetY) / scale};
    }
};

/// The fit for a window (or drawable) of the given size; an empty window gets scale 1.
CanvasFit FitCanvas(float windowWidth, float windowHeight);

/// Whole window pixels, from (x0, y0) up to (x1, y1).
struct PixelRect {
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;
    int Width() const { return x1 - x0; }
    int Height() const { return y1 - y0; }
};

/// The window pixels a canvas rectangle (left, top, right, bottom) covers, each edge rounded
/// on its own: rectangles side by side share an edge, with no seam and no overlap.
PixelRect SnapToWindow(const CanvasFit& fit, float left, float top, float right, float bottom);

}  // namespace engine::raster
