/*
 * Turns a coverage image into signed distances by measuring twice, once to the nearest inside
 * pixel and once to the nearest outside one, and combining the two per pixel. Each measurement
 * runs a one-dimensional transform down the columns, then along the rows of those results, in
 * squared distances until the last step. The coverage must hold exactly width * height values,
 * since both passes index by those sizes.
 */
#include "engine/backend/raster/distance_field.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace engine::raster {

namespace {

// Large beside any squared distance in an image, yet finite, so that subtracting two such values
// gives 0 and not NaN.
constexpr float kFar = 1e20f;

// Squared distances along one line to the nearest feature, given f (0 at features, kFar
// elsewhere): the lower envelope of parabolas rooted at each sample.
void Transform1d(const std::vector<float>& f, std::vector<float>& d, std::vector<int>& v,
                 std::vector<float>& z) {
    const int n = static_cast<int>(f.size());
    auto at = [&](int i) { return static_cast<size_t>(i); };
    // Where the parabolas rooted at q and p cross, for q > p. With features at 0 and 4 this is (16
    // - 0) / 8 = 2, midway.
    auto meet = [&](int q, int p) {
        const auto fq = static_cast<double>(f[at(q)]) + static_cast<double>(q) * q;
        const auto fp = static_cast<double>(f[at(p)]) + static_cast<double>(p) * p;
        return static_cast<float>((fq - fp) / (2.0 * (q - p)));
    };
    int k = 0;
    v[0] = 0;
    z[0] = -kFar;
    z[1] = kFar;
    for (int q = 1; q < n; ++q) {
        float s = meet(q, v[at(k)]);
        // A root whose range would start at or after the crossing is hidden by the new parabola
        // and dropped. The first root has no range before it, so k stops at 0.
        while (k > 0 && s <= z[at(k)]) {
            --k;
            s = meet(q, v[at(k)]);
        }
        ++k;
        v[at(k)] = q;
        z[at(k)] = s;
        // Closes the range of the last root, so that the second pass cannot step past it.
        z[at(k + 1)] = kFar;
    }
    k = 0;
    for (int q = 0; q < n; ++q) {
        // q only grows, so k never has to move back and the pass stays linear.
        while (z[at(k + 1)] < static_cast<float>(q))
            ++k;
        const float offset = static_cast<float>(q - v[at(k)]);
        d[at(q)] = offset * offset + f[at(v[at(k)])];
    }
}

// Distance from every pixel to the nearest pixel where `feature` holds.
std::vector<float> DistanceTo(const std::vector<bool>& feature, int width, int height) {
    const auto w = static_cast<size_t>(width);
    const auto h = static_cast<size_t>(height);
    std::vector<float> grid(w * h);
    for (size_t i = 0; i < grid.size(); ++i)
        grid[i] = feature[i] ? 0.0f : kFar;
    const size_t longest = std::max(w, h);
    // Shared by both passes, so sized for the longer side; z has one more slot because n roots
    // have n + 1 range ends.
    std::vector<float> f, d(longest);
    std::vector<int> v(longest);
    std::vector<float> z(longest + 1);
    for (size_t x = 0; x < w; ++x) {
        f.assign(h, 0.0f);
        d.resize(h);
        for (size_t y = 0; y < h; ++y)
            f[y] = grid[y * w + x];
        Transform1d(f, d, v, z);
        for (size_t y = 0; y < h; ++y)
            grid[y * w + x] = d[y];
    }
    // The squared column results serve as f here, which adds the two axes: a feature 3 across and
    // 4 down gives 9 + 16 = 25, root 5.
    for (size_t y = 0; y < h; ++y) {
        f.assign(grid.begin() + static_cast<std::ptrdiff_t>(y * w),
                 grid.begin() + static_cast<std::ptrdiff_t>((y + 1) * w));
        d.resize(w);
        Transform1d(f, d, v, z);
        for (size_t x = 0; x < w; ++x)
            grid[y * w + x] = std::sqrt(d[x]);
    }
    return grid;
}

}  // namespace

std::vector<float> SignedDistance(const std::vector<float>& coverage, int width, int height) {
    std::vector<bool> inside(coverage.size());
    std::vector<bool> outside(coverage.size());
    for (size_t i = 0; i < coverage.size(); ++i) {
        inside[i] = coverage[i] >= 0.5f;
        outside[i] = !inside[i];
    }
    // Two neighbours across the edge each measure 1, so they end up at 0.5 and -0.5. With no
    // inside pixel at all, toInside is about 1e10 everywhere and every result is hugely negative.
    const std::vector<float> toInside = DistanceTo(inside, width, height);
    const std::vector<float> toOutside = DistanceTo(outside, width, height);
    std::vector<float> signedDistance(coverage.size());
    // Pixel centres are half a pixel from the edge between an inside and an outside pixel.
    for (size_t i = 0; i < coverage.size(); ++i)
        signedDistance[i] = inside[i] ? toOutside[i] - 0.5f : 0.5f - toInside[i];
    return signedDistance;
}

}  // namespace engine::raster
