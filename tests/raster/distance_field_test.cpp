/*
 * Checks the signed distance field made from a coverage image: positive inside a shape, negative
 * outside, in pixels. One test builds a soft-edged disc, whose true distance is known by formula,
 * and compares samples of the field with it. The other passes an image with nothing covered.
 */
#include "engine/backend/raster/distance_field.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Pixel 0 spans 0 to 1, so its centre is at 0.5. Coverage and expected distance must both use it,
// or they would differ by half a pixel.
float Centre(int pixel) {
    return static_cast<float>(pixel) + 0.5f;
}

// A disc's field is its radius less the distance from its centre, wherever the point is.
TEST(DistanceField, ADiscsFieldIsItsRadiusLessTheDistanceToItsCentre) {
    constexpr int kSize = 64;
    constexpr float kCentre = 32.0f, kRadius = 14.0f;
    std::vector<float> coverage(kSize * kSize);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const float d = std::hypot(Centre(x) - kCentre, Centre(y) - kCentre);
            // The edge is a ramp one pixel wide: a centre exactly on the radius gets 0.5, one half
            // a pixel further in gets 1.
            coverage[static_cast<size_t>(y * kSize + x)] =
                std::clamp(kRadius - d + 0.5f, 0.0f, 1.0f);
        }
    }
    const std::vector<float> field = engine::raster::SignedDistance(coverage, kSize, kSize);
    // Every third row and column samples both the inside and the far outside.
    for (int y = 0; y < kSize; y += 3) {
        for (int x = 0; x < kSize; x += 3) {
            const float expected = kRadius - std::hypot(Centre(x) - kCentre, Centre(y) - kCentre);
            EXPECT_NEAR(field[static_cast<size_t>(y * kSize + x)], expected, 1.0f)
                << "at " << x << ", " << y;
        }
    }
}

// With no edge to measure from, the result must still read as far outside, not as 0, which would
// mean an edge.
TEST(DistanceField, NothingCoveredIsOutsideEverywhere) {
    const std::vector<float> field =
        engine::raster::SignedDistance(std::vector<float>(12, 0.0f), 4, 3);
    for (float value : field)
        EXPECT_LT(value, -100.0f);
}

}  // namespace
