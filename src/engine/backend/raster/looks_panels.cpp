/*
 * Paints the surface looks as layers of signed-distance shapes, each later fill blending over what
 * the earlier ones left. Geometry comes from the pixmap's own size, with lengths such as corner
 * radii multiplied by request.scale, and request.color tints fixed colours or is the fill itself.
 * Painters with an outline first inset their rectangle by half the line width: the stroke is
 * centred on the shape's edge, so without the inset its outer half would be cut off at the
 * pixmap's border.
 */
#include <algorithm>
#include <cmath>

#include "engine/backend/raster/looks_internal.hpp"
#include "engine/backend/raster/shapes.hpp"

namespace engine::raster::looks {

namespace {

using shapes::RoundedRect;
using shapes::Stroke;

// The well's grid: the board is 11 columns by 19 rows.
constexpr int kGridColumns = 11;
constexpr int kGridRows = 19;

// Interpolates straight-alpha channels; t is not clamped here, so callers keep it in 0 to 1.
ColorF Mix(ColorF a, ColorF b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

struct Rect {
    Vec2 centre;
    Vec2 half;
};

// The pixmap's rectangle shrunk by `inset` on each side, as centre and half extents: 100 pixels
// wide with inset 8 gives centre 50 and half 42, so 8 to 92. The floor of 0.5 keeps the extents
// positive when the inset eats the whole pixmap.
Rect Inset(const Pixmap& pixmap, float inset) {
    const float w = static_cast<float>(pixmap.Width());
    const float h = static_cast<float>(pixmap.Height());
    return {{w / 2.0f, h / 2.0f},
            {std::max(w / 2.0f - inset, 0.5f), std::max(h / 2.0f - inset, 0.5f)}};
}

// Distance from v to the nearest of the lines at start + k * step for k in 1 .. count - 1.
float DistanceToInnerLine(float v, float start, float step, int count) {
    // The step drops to zero or below when the outsets use up the pixmap; the huge distance then
    // means no line and avoids the division.
    if (step <= 0.0f) return 1e9f;
    const float k = std::clamp(std::round((v - start) / step), 1.0f, static_cast<float>(count - 1));
    return std::fabs(v - (start + k * step));
}

}  // namespace

void Background(Pixmap& pixmap, const LookRequest& request) {
    const ColorF tint = ToColorF(request.color);
    const ColorF top = Multiply(ColorF{0.105f, 0.125f, 0.2f, 1.0f}, tint);
    const ColorF bottom = Multiply(ColorF{0.043f, 0.051f, 0.09f, 1.0f}, tint);
    const float w = static_cast<float>(pixmap.Width());
    const float h = static_cast<float>(pixmap.Height());
    // A constant distance of -1 gives full coverage at each pixel, since Fill clamps 0.5 + 1 to 1.
    pixmap.Fill([](float, float) { return -1.0f; },
                [&](float x, float y) {
                    // A soft glow near the top centre over a vertical gradient.
                    const float dx = (x - w / 2.0f) / w;
                    const float dy = y / h;
                    // dx and dy are fractions of the width and height, so the glow is an ellipse
                    // on a non-square pixmap. It fades to zero at a distance of 1 / 1.6 = 0.625,
                    // which straight down is five eighths of the height.
                    const float glow = std::max(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy) * 1.6f);
                    return Mix(Mix(top, bottom, dy), Shade(top, 0.06f), glow * 0.5f);
                });
}

void Board(Pixmap& pixmap, const LookRequest& request) {
    const ColorF tint = ToColorF(request.color);
    const float outset = kBoardOutset * request.scale;
    // The floor of one pixel keeps the rim visible at small scales.
    const float line = std::max(1.0f, 3.0f * request.scale);
    const Rect outer = Inset(pixmap, line / 2.0f);
    pixmap.FillSolid(
        [&](float x, float y) {
            return RoundedRect({x, y}, outer.centre, outer.half, 10.0f * request.scale);
        },
        Multiply(ColorF{0.05f, 0.06f, 0.11f, 0.94f}, tint));
    // Drawn after the fill and centred on the same edge, so the rim covers the fill's smoothed
    // border.
    pixmap.FillSolid(
        [&](float x, float y) {
            return Stroke(RoundedRect({x, y}, outer.centre, outer.half, 10.0f * request.scale),
                          line / 2.0f);
        },
        Multiply(ColorF{0.36f, 0.44f, 0.62f, 1.0f}, tint));

    // The grid lies inside the outset on all four sides: at scale 1 a pixmap 456 wide leaves 440
    // for the cells, or 40 a column.
    const float cellsWidth = static_cast<float>(pixmap.Width()) - 2.0f * outset;
    const float cellsHeight = static_cast<float>(pixmap.Height()) - 2.0f * outset;
    const float columnStep = cellsWidth / static_cast<float>(kGridColumns);
    const float rowStep = cellsHeight / static_cast<float>(kGridRows);
    const float halfLine = std::max(0.5f, 0.75f * request.scale);
    const Rect cells = Inset(pixmap, outset);
    pixmap.FillSolid(
        [&](float x, float y) {
            // Taking the nearer of the two line families makes one shape of the grid, so a
            // crossing is blended once and does not come out brighter than the lines at this low
            // alpha.
            const float grid = std::min(DistanceToInnerLine(x, outset, columnStep, kGridColumns),
                                        DistanceToInnerLine(y, outset, rowStep, kGridRows)) -
                               halfLine;
            // Cuts the lines off at the cell area; they would otherwise run on across the frame.
            return shapes::Intersect(grid, RoundedRect({x, y}, cells.centre, cells.half, 0.0f));
        },
        Multiply(ColorF{1.0f, 1.0f, 1.0f, 0.07f}, tint));
}

void Panel(Pixmap& pixmap, const LookRequest& request) {
    const ColorF fill = ToColorF(request.color);
    const float line = std::max(1.0f, 2.0f * request.scale);
    const Rect rect = Inset(pixmap, line / 2.0f);
    const float radius = 22.0f * request.scale;
    pixmap.FillSolid(
        [&](float x, float y) {
            return RoundedRect({x, y}, rect.centre, rect.half, radius);
        },
        fill);
    // The rim is 30% nearer white than the fill and at least 0.6 opaque, so a nearly transparent
    // panel still shows its outline.
    pixmap.FillSolid(
        [&](float x, float y) {
            return Stroke(RoundedRect({x, y}, rect.centre, rect.half, radius), line / 2.0f);
        },
        WithAlpha(Shade(fill, 0.3f), std::max(fill.a, 0.6f)));
}

void Button(Pixmap& pixmap, const LookRequest& request) {
    const ColorF fill = ToColorF(request.color);
    const float line = std::max(1.0f, 2.0f * request.scale);
    const Rect rect = Inset(pixmap, line / 2.0f);
    // Capping at half the height gives a low button semicircular ends: 40 pixels high at scale 1
    // has half.y = 19, which replaces 22.
    const float radius = std::min(rect.half.y, 22.0f * request.scale);
    const float h = static_cast<float>(pixmap.Height());
    const ColorF top = Shade(fill, 0.14f);
    const ColorF bottom = Shade(fill, -0.14f);
    pixmap.Fill(
        [&](float x, float y) {
            return RoundedRect({x, y}, rect.centre, rect.half, radius);
        },
        [&](float, float y) { return Mix(top, bottom, std::clamp(y / h, 0.0f, 1.0f)); });
    pixmap.FillSolid(
        [&](float x, float y) {
            return Stroke(RoundedRect({x, y}, rect.centre, rect.half, radius), line / 2.0f);
        },
        Shade(fill, -0.35f));
}

// Strokes the edge only, so pixels well inside the outline keep what they had.
void Frame(Pixmap& pixmap, const LookRequest& request) {
    const float line = std::max(1.0f, 3.0f * request.scale);
    const Rect rect = Inset(pixmap, line / 2.0f);
    pixmap.FillSolid(
        [&](float x, float y) {
            return Stroke(RoundedRect({x, y}, rect.centre, rect.half, 12.0f * request.scale),
                          line / 2.0f);
        },
        ToColorF(request.color));
}

void Plain(Pixmap& pixmap, const LookRequest& request) {
    const Rect rect = Inset(pixmap, 0.0f);
    // The radius is 15% of the shorter side, up to 14 scaled pixels: at scale 1 a 40 by 20 pixmap
    // gets 3, and a 200 by 100 one gets 14 instead of 15.
    const float radius =
        std::min(0.15f * std::min(rect.half.x, rect.half.y) * 2.0f, 14.0f * request.scale);
    pixmap.FillSolid(
        [&](float x, float y) {
            return RoundedRect({x, y}, rect.centre, rect.half, radius);
        },
        ToColorF(request.color));
}

}  // namespace engine::raster::looks
