/*
 * Computes distances from a point to basic shapes as pure functions without shared state.
 * Line-like shapes first find the distance to a centre line and then subtract the half width,
 * which is what rounds their ends. Pixmap::Fill turns the results into coverage, so they need to
 * be true distances near the edge and must not overstate farther away.
 */
#include "engine/backend/raster/shapes.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::raster::shapes {

namespace {

float Length(float x, float y) {
    return std::sqrt(x * x + y * y);
}

float Dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}

Vec2 Minus(Vec2 a, Vec2 b) {
    return {a.x - b.x, a.y - b.y};
}

}  // namespace

// Folds the point into one quadrant and measures from the inner rectangle left after taking the
// radius off. With half (10, 5), radius 2 and a point 13 right of the centre, qx = 5 and qy = -3,
// giving 5 - 2 = 3. Inside, the min term supplies the negative part: the centre gives -3 - 2 = -5.
float RoundedRect(Vec2 p, Vec2 centre, Vec2 half, float radius) {
    radius = std::clamp(radius, 0.0f, std::min(half.x, half.y));
    const float qx = std::fabs(p.x - centre.x) - (half.x - radius);
    const float qy = std::fabs(p.y - centre.y) - (half.y - radius);
    return Length(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) -
           radius;
}

float Circle(Vec2 p, Vec2 centre, float radius) {
    return Length(p.x - centre.x, p.y - centre.y) - radius;
}

float Segment(Vec2 p, Vec2 a, Vec2 b, float halfWidth) {
    const Vec2 pa = Minus(p, a);
    const Vec2 ba = Minus(b, a);
    const float lengthSquared = Dot(ba, ba);
    // Clamping t stops the nearest point at the ends; a zero-length segment uses t = 0 and becomes
    // a dot.
    const float t =
        lengthSquared > 0.0f ? std::clamp(Dot(pa, ba) / lengthSquared, 0.0f, 1.0f) : 0.0f;
    return Length(pa.x - ba.x * t, pa.y - ba.y * t) - halfWidth;
}

float Polygon(Vec2 p, std::span<const Vec2> points) {
    if (points.empty()) return 1e9f;
    const Vec2 first = Minus(p, points[0]);
    float nearest = Dot(first, first);
    float sign = 1.0f;
    // j trails i and starts at the last point, so the closing edge is included.
    for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i, ++i) {
        const Vec2 edge = Minus(points[j], points[i]);
        const Vec2 w = Minus(p, points[i]);
        const float edgeSquared = Dot(edge, edge);
        const float t =
            edgeSquared > 0.0f ? std::clamp(Dot(w, edge) / edgeSquared, 0.0f, 1.0f) : 0.0f;
        const Vec2 b{w.x - edge.x * t, w.y - edge.y * t};
        nearest = std::min(nearest, Dot(b, b));
        // Crossing test along +x: each edge that straddles the point's row flips the sign.
        const bool above = p.y >= points[i].y;
        const bool below = p.y < points[j].y;
        const bool left = edge.x * w.y > edge.y * w.x;
        if ((above && below && left) || (!above && !below && !left)) sign = -sign;
    }
    return sign * std::sqrt(nearest);
}

float Arc(Vec2 p, Vec2 centre, float radius, float from, float to, float halfWidth) {
    const float dx = p.x - centre.x;
    const float dy = p.y - centre.y;
    constexpr float kTurn = 2.0f * std::numbers::pi_v<float>;
    float angle = std::atan2(dy, dx);
    // atan2 returns -pi to pi, so the angle is moved into the turn starting at `from`. With from =
    // 3 and to = 4, an angle of -3 becomes about 3.28 and falls within the arc.
    while (angle < from)
        angle += kTurn;
    while (angle >= from + kTurn)
        angle -= kTurn;
    if (angle <= to) return std::fabs(Length(dx, dy) - radius) - halfWidth;
    // Outside the sweep the nearest part of the arc is one of its two ends.
    const Vec2 start{centre.x + radius * std::cos(from), centre.y + radius * std::sin(from)};
    const Vec2 end{centre.x + radius * std::cos(to), centre.y + radius * std::sin(to)};
    return std::min(Length(p.x - start.x, p.y - start.y), Length(p.x - end.x, p.y - end.y)) -
           halfWidth;
}

float Stroke(float distance, float halfWidth) {
    return std::fabs(distance) - halfWidth;
}

}  // namespace engine::raster::shapes
