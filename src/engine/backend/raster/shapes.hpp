#pragma once
#include <span>

#include "engine/scene/math.hpp"

/// Signed distances (negative inside) from a point to simple shapes, in the caller's units;
/// the looks combine them with Union/Subtract and paint them into a Pixmap.
namespace engine::raster::shapes {

float RoundedRect(Vec2 p, Vec2 centre, Vec2 half, float radius);
float Circle(Vec2 p, Vec2 centre, float radius);
/// A line from a to b with round caps, `halfWidth` either side.
float Segment(Vec2 p, Vec2 a, Vec2 b, float halfWidth);
/// Any simple polygon (convex or not, either winding).
float Polygon(Vec2 p, std::span<const Vec2> points);
/// A round-capped arc of `radius` around `centre` from angle `from` to `to` (radians,
/// increasing clockwise on a y-down canvas, `to` > `from`).
float Arc(Vec2 p, Vec2 centre, float radius, float from, float to, float halfWidth);

inline float Union(float a, float b) {
    return a < b ? a : b;
}
inline float Intersect(float a, float b) {
    return a > b ? a : b;
}
inline float Subtract(float from, float cut) {
    return Intersect(from, -cut);
}
/// The outline of a shape, `halfWidth` either side of its edge.
float Stroke(float distance, float halfWidth);

}  // namespace engine::raster::shapes
