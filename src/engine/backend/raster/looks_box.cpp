#include <array>
#include <cmath>

#include "engine/backend/raster/looks_internal.hpp"
#include "engine/backend/raster/shapes.hpp"

namespace engine::raster {

Color BoxFaceColor(int variant) {
    switch (variant) {
        case 1:
            return {70, 190, 245, 255};  // Blue1, light blue
        case 2:
            return {45, 90, 215, 255};  // Blue2, deep blue
        case 3:
            return {70, 190, 85, 255};  // Green
        case 4:
            return {245, 125, 30, 255};  // Orange
        case 5:
            return {155, 85, 215, 255};  // Pupple, purple
        case 6:
            return {225, 55, 60, 255};  // Red
        case 7:
            return {245, 205, 45, 255};  // Yellow
        case 9:
            return {135, 145, 160, 255};  // Grey
        default:
            return kOpaqueWhite;
    }
}

namespace looks {

namespace {

using shapes::Circle;
using shapes::Polygon;
using shapes::RoundedRect;
using shapes::Segment;
using shapes::Stroke;
using shapes::Union;

// Each colour carries its own mark so that players who cannot tell the colours apart can
// still read the board. Unit coordinates: the box is 1 wide, centred on (0, 0), y down.
float Mark(int variant, Vec2 u) {
    constexpr Vec2 kCentre{0.0f, 0.0f};
    switch (variant) {
        case 1:
            return Circle(u, kCentre, 0.12f);  // dot
        case 2:
            return Stroke(Circle(u, kCentre, 0.14f), 0.035f);  // ring
        case 3:                                                // cross
            return Union(Segment(u, {-0.13f, -0.13f}, {0.13f, 0.13f}, 0.04f),
                         Segment(u, {-0.13f, 0.13f}, {0.13f, -0.13f}, 0.04f));
        case 4: {  // diamond
            constexpr std::array<Vec2, 4> kDiamond{
                {{0.0f, -0.18f}, {0.18f, 0.0f}, {0.0f, 0.18f}, {-0.18f, 0.0f}}};
            return Polygon(u, kDiamond);
        }
        case 5:  // bars
            return Union(Segment(u, {-0.075f, -0.13f}, {-0.075f, 0.13f}, 0.04f),
                         Segment(u, {0.075f, -0.13f}, {0.075f, 0.13f}, 0.04f));
        case 6: {  // triangle
            constexpr std::array<Vec2, 3> kTriangle{
                {{0.0f, -0.16f}, {0.17f, 0.13f}, {-0.17f, 0.13f}}};
            return Polygon(u, kTriangle) - 0.01f;
        }
        case 7:  // square outline
            return Stroke(RoundedRect(u, kCentre, {0.13f, 0.13f}, 0.02f), 0.035f);
        case 9:  // stripes
            return Union(Segment(u, {-0.14f, -0.11f}, {0.14f, -0.11f}, 0.03f),
                         Union(Segment(u, {-0.14f, 0.0f}, {0.14f, 0.0f}, 0.03f),
                               Segment(u, {-0.14f, 0.11f}, {0.14f, 0.11f}, 0.03f)));
        default:
            return 1.0f;
    }
}

// The measures a box's looks are drawn with: its size, shorter side, centre and face colour.
struct BoxMeasures {
    float w, h, s;
    Vec2 centre;
    ColorF face;
};

BoxMeasures Measure(const Pixmap& pixmap, const LookRequest& request) {
    const float w = static_cast<float>(pixmap.Width());
    const float h = static_cast<float>(pixmap.Height());
    return {w,
            h,
            std::min(w, h),
            {w / 2.0f, h / 2.0f},
            Multiply(ToColorF(BoxFaceColor(request.variant)), ToColorF(request.color))};
}

}  // namespace

void Box(Pixmap& pixmap, const LookRequest& request) {
    // Plain copies: the lambdas below cannot capture structured bindings in every compiler.
    const BoxMeasures m = Measure(pixmap, request);
    const float w = m.w, h = m.h, s = m.s;
    const Vec2 centre = m.centre;
    const ColorF face = m.face;
    const ColorF light = Shade(face, 0.38f);
    const ColorF dark = Shade(face, -0.38f);

    // Rim: light along the top, dark along the bottom, so that touching boxes stay apart.
    const float rimInset = 0.02f * s;
    pixmap.Fill(
        [&](float x, float y) {
            return RoundedRect({x, y}, centre, {w / 2.0f - rimInset, h / 2.0f - rimInset},
                               0.14f * s);
        },
        [&](float, float y) {
            const float t = std::clamp(y / h, 0.0f, 1.0f);
            return ColorF{light.r + (dark.r - light.r) * t, light.g + (dark.g - light.g) * t,
                          light.b + (dark.b - light.b) * t, face.a};
        });
    const float faceInset = 0.12f * s;
    pixmap.FillSolid(
        [&](float x, float y) {
            return RoundedRect({x, y}, centre, {w / 2.0f - faceInset, h / 2.0f - faceInset},
                               0.08f * s);
        },
        face);

    const ColorF mark = Luminance(face) < 0.4f ? Shade(face, 0.55f) : Shade(face, -0.5f);
    pixmap.FillSolid(
        [&](float x, float y) {
            return Mark(request.variant, {(x - centre.x) / s, (y - centre.y) / s}) * s;
        },
        mark);
}

void Ghost(Pixmap& pixmap, const LookRequest& request) {
    const BoxMeasures m = Measure(pixmap, request);
    const float w = m.w, h = m.h, s = m.s;
    const Vec2 centre = m.centre;
    const ColorF face = m.face;
    const Vec2 half{w / 2.0f - 0.06f * s, h / 2.0f - 0.06f * s};
    // A faint fill and a clear rim of the box's own colour: where the piece will land.
    pixmap.FillSolid(
        [&](float x, float y) {
            return RoundedRect({x, y}, centre, half, 0.14f * s);
        },
        WithAlpha(face, 0.16f));
    pixmap.FillSolid(
        [&](float x, float y) {
            return Stroke(RoundedRect({x, y}, centre, half, 0.14f * s), 0.045f * s);
        },
        WithAlpha(face, 0.85f));
}

}  // namespace looks

}  // namespace engine::raster
