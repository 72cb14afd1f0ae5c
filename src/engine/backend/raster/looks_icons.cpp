/*
 * Draws one-colour icons from distance formulas instead of stored images. Each shape function
 * takes a point in unit coordinates and returns its distance to the icon's edge, negative inside,
 * built by joining and cutting simple shapes. Icon finds the function by name and has the pixmap
 * evaluate it at pixel positions, converting to unit coordinates on the way in and back to pixels
 * on the way out. The functions keep no state, so one icon can reuse another by changing the point
 * it passes on.
 */
#include <array>
#include <cmath>
#include <numbers>

#include "engine/backend/raster/looks_internal.hpp"
#include "engine/backend/raster/shapes.hpp"

namespace engine::raster::looks {

namespace {

using shapes::Arc;
using shapes::Circle;
using shapes::Polygon;
using shapes::RoundedRect;
using shapes::Segment;
using shapes::Stroke;
using shapes::Subtract;
using shapes::Union;

constexpr float kPi = std::numbers::pi_v<float>;

// Icons are drawn in unit coordinates: a square 1 wide centred on (0, 0), y down.
using IconShape = float (*)(Vec2);

// With y down, the arc from pi to 2 pi is the upper half of the circle. The two segments carry its
// ends down to y = 0, past the body's top at 0.14 - 0.22 = -0.08, so no gap shows.
float Lock(Vec2 u) {
    const float body = RoundedRect(u, {0.0f, 0.14f}, {0.28f, 0.22f}, 0.06f);
    const float shackle = Union(Arc(u, {0.0f, -0.1f}, 0.17f, kPi, 2.0f * kPi, 0.055f),
                                Union(Segment(u, {-0.17f, -0.1f}, {-0.17f, 0.0f}, 0.055f),
                                      Segment(u, {0.17f, -0.1f}, {0.17f, 0.0f}, 0.055f)));
    const float keyhole =
        Union(Circle(u, {0.0f, 0.1f}, 0.055f), Segment(u, {0.0f, 0.1f}, {0.0f, 0.22f}, 0.025f));
    // The keyhole is cut from the body alone, before the shackle is joined, so it cannot eat into
    // the shackle.
    return Union(Subtract(body, keyhole), shackle);
}

// Ten corners, 36 degrees apart and starting straight up, alternate between an outer and an inner
// radius. The tips reach 0.46 up but only about 0.37 down, so the 0.03 shift brings the star
// nearer the middle.
float Star(Vec2 u) {
    std::array<Vec2, 10> points{};
    for (size_t i = 0; i < points.size(); ++i) {
        const float angle = -kPi / 2.0f + static_cast<float>(i) * kPi / 5.0f;
        const float radius = i % 2 == 0 ? 0.46f : 0.19f;
        points[i] = {radius * std::cos(angle), radius * std::sin(angle) + 0.03f};
    }
    // Taking 0.02 off a distance moves the edge outwards by that much; other icons here thicken
    // their polygons the same way.
    return Polygon(u, points) - 0.02f;
}

// Shared by both sound icons. It ends near x = 0, which leaves the right half free for the waves
// or the cross.
float Speaker(Vec2 u) {
    constexpr std::array<Vec2, 6> kSpeaker{{{-0.38f, -0.12f},
                                            {-0.2f, -0.12f},
                                            {0.0f, -0.3f},
                                            {0.0f, 0.3f},
                                            {-0.2f, 0.12f},
                                            {-0.38f, 0.12f}}};
    return Polygon(u, kSpeaker) - 0.02f;
}

// Angle 0 points right, so ranges even about 0 make waves that leave the speaker's mouth towards
// the right.
float SoundOn(Vec2 u) {
    return Union(Speaker(u), Union(Arc(u, {0.0f, 0.0f}, 0.16f, -0.8f, 0.8f, 0.045f),
                                   Arc(u, {0.0f, 0.0f}, 0.3f, -0.85f, 0.85f, 0.045f)));
}

float SoundOff(Vec2 u) {
    return Union(Speaker(u), Union(Segment(u, {0.14f, -0.12f}, {0.38f, 0.12f}, 0.045f),
                                   Segment(u, {0.14f, 0.12f}, {0.38f, -0.12f}, 0.045f)));
}

// Each stem starts at the height of its head's centre and ends within the slanted beam, so the
// parts join without gaps. Moving one of them means moving the others.
float Note(Vec2 u) {
    constexpr std::array<Vec2, 4> kBeam{
        {{-0.15f, -0.27f}, {0.34f, -0.37f}, {0.34f, -0.25f}, {-0.15f, -0.15f}}};
    const float heads = Union(Circle(u, {-0.2f, 0.24f}, 0.1f), Circle(u, {0.22f, 0.16f}, 0.1f));
    const float stems = Union(Segment(u, {-0.12f, 0.24f}, {-0.12f, -0.22f}, 0.035f),
                              Segment(u, {0.3f, 0.16f}, {0.3f, -0.32f}, 0.035f));
    return Union(heads, Union(stems, Polygon(u, kBeam)));
}

// The wide slash is cut from the note first and the narrow one joined afterwards; in the other
// order the cut would remove the slash as well.
float MusicOff(Vec2 u) {
    const Vec2 a{-0.42f, -0.42f};
    const Vec2 b{0.42f, 0.42f};
    // A gap around the slash keeps it readable where it crosses the note.
    return Union(Subtract(Note(u), Segment(u, a, b, 0.1f)), Segment(u, a, b, 0.045f));
}

// The tip is the corner at x = -0.33. Right and Down draw this same arrow, so a change here shows
// in all three.
float Left(Vec2 u) {
    constexpr std::array<Vec2, 3> kArrow{{{-0.33f, 0.0f}, {0.17f, -0.3f}, {0.17f, 0.3f}}};
    return Polygon(u, kArrow) - 0.04f;
}

// Mirrors the point rather than the shape: the tip now shows where -u.x = -0.33, at x = 0.33.
float Right(Vec2 u) {
    return Left({-u.x, u.y});
}

// A quarter turn of the point: the tip shows where -u.y = -0.33, at y = 0.33, which is below the
// centre.
float Down(Vec2 u) {
    return Left({-u.y, u.x});
}

float Rotate(Vec2 u) {
    constexpr Vec2 kCentre{0.0f, 0.03f};
    constexpr float kRadius = 0.27f;
    // Angles grow clockwise because y points down. The arc starts 0.9 past the top and stops 0.75
    // short of it, leaving a gap of 1.65 radians, about 95 degrees, for the arrow head.
    const float from = -kPi / 2.0f + 0.9f;
    const float to = -kPi / 2.0f + 2.0f * kPi - 0.75f;
    // The arrow head points along the turn: clockwise.
    const Vec2 at{kCentre.x + kRadius * std::cos(to), kCentre.y + kRadius * std::sin(to)};
    // The tangent at the arc's end, in the direction of growing angles. The head's tip lies 0.17
    // along it, and its base corners 0.15 outside and inside the ring.
    const Vec2 along{-std::sin(to), std::cos(to)};
    const Vec2 out{std::cos(to), std::sin(to)};
    const std::array<Vec2, 3> head{{{at.x + along.x * 0.17f, at.y + along.y * 0.17f},
                                    {at.x + out.x * 0.15f, at.y + out.y * 0.15f},
                                    {at.x - out.x * 0.15f, at.y - out.y * 0.15f}}};
    return Union(Arc(u, kCentre, kRadius, from, to, 0.06f), Polygon(u, head) - 0.015f);
}

float Hold(Vec2 u) {
    return Union(Stroke(RoundedRect(u, {0.0f, 0.0f}, {0.32f, 0.32f}, 0.08f), 0.045f),
                 RoundedRect(u, {0.0f, 0.0f}, {0.14f, 0.14f}, 0.03f));
}

float Pause(Vec2 u) {
    return Union(RoundedRect(u, {-0.13f, 0.0f}, {0.075f, 0.28f}, 0.03f),
                 RoundedRect(u, {0.13f, 0.0f}, {0.075f, 0.28f}, 0.03f));
}

// The anticlockwise turn: the clockwise arrow seen in a mirror.
float RotateBack(Vec2 u) {
    return Rotate({-u.x, u.y});
}

// The teeth are spokes from the centre, 45 degrees apart, and only their ends show beyond the disc
// of radius 0.27. The hole has to be cut last, or the spokes would fill it.
float Gear(Vec2 u) {
    constexpr int kTeeth = 8;
    // A distance well outside any shape, so that the first union leaves just the first spoke near
    // the gear.
    float teeth = 1.0f;
    for (int i = 0; i < kTeeth; ++i) {
        const float angle = static_cast<float>(i) * 2.0f * kPi / kTeeth;
        const Vec2 at{0.33f * std::cos(angle), 0.33f * std::sin(angle)};
        teeth = Union(teeth, Segment(u, {0.0f, 0.0f}, at, 0.07f));
    }
    const float ring = Union(Circle(u, {0.0f, 0.0f}, 0.27f), teeth);
    return Subtract(ring, Circle(u, {0.0f, 0.0f}, 0.11f));
}

// The handles are half circles bulging away from the cup: the left one runs from 90 to 270
// degrees, the right one from -90 to 90. The stem starts at the cup's lower edge, y = 0.06, and
// leads down to the base, whose top is at 0.3 - 0.05 = 0.25.
float Trophy(Vec2 u) {
    constexpr std::array<Vec2, 4> kCup{
        {{-0.26f, -0.32f}, {0.26f, -0.32f}, {0.14f, 0.06f}, {-0.14f, 0.06f}}};
    const float handles =
        Union(Arc(u, {-0.24f, -0.16f}, 0.11f, kPi / 2.0f, 3.0f * kPi / 2.0f, 0.035f),
              Arc(u, {0.24f, -0.16f}, 0.11f, -kPi / 2.0f, kPi / 2.0f, 0.035f));
    const float stem = Segment(u, {0.0f, 0.06f}, {0.0f, 0.24f}, 0.05f);
    const float base = RoundedRect(u, {0.0f, 0.3f}, {0.2f, 0.05f}, 0.02f);
    return Union(Union(Polygon(u, kCup) - 0.02f, handles), Union(stem, base));
}

// Both strokes share the point (-0.08, 0.22), so the corner closes.
float Check(Vec2 u) {
    return Union(Segment(u, {-0.28f, 0.02f}, {-0.08f, 0.22f}, 0.07f),
                 Segment(u, {-0.08f, 0.22f}, {0.3f, -0.2f}, 0.07f));
}

struct IconEntry {
    std::string_view name;
    IconShape shape;
};

// The names callers ask for, matched exactly. RasterizeLook searches its own table first, so a
// name used there would never reach this one.
constexpr IconEntry kIcons[] = {
    {"lock", Lock},
    {"newest", Star},
    {"sound-on", SoundOn},
    {"sound-off", SoundOff},
    {"music-on", Note},
    {"music-off", MusicOff},
    {"icon-left", Left},
    {"icon-right", Right},
    {"icon-rotate", Rotate},
    {"icon-down", Down},
    {"icon-hold", Hold},
    {"icon-pause", Pause},
    {"icon-rotate-back", RotateBack},
    {"gear", Gear},
    {"trophy", Trophy},
    {"check", Check},
};

}  // namespace

bool Icon(Pixmap& pixmap, std::string_view look, ColorF color) {
    for (const IconEntry& icon : kIcons) {
        if (icon.name != look) continue;
        const float w = static_cast<float>(pixmap.Width());
        const float h = static_cast<float>(pixmap.Height());
        // The shorter side is the unit, which keeps icons undistorted and centred: in a 200 x 100
        // pixmap, pixel position (150, 50) becomes (0.5, 0).
        const float size = std::min(w, h);
        pixmap.FillSolid(
            [&](float x, float y) {
                // The distance is scaled back to pixels because the fill works in them; left in
                // units, the edge would blur over far more than a pixel.
                return icon.shape({(x - w / 2.0f) / size, (y - h / 2.0f) / size}) * size;
            },
            color);
        return true;
    }
    return false;
}

}  // namespace engine::raster::looks
