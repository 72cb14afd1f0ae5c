#pragma once
#include <vector>

namespace engine::raster {

/// A coverage image (values in [0, 1], row by row) as signed distances in pixels from each
/// pixel centre to the shape's edge (coverage 0.5): positive inside, negative outside.
/// Exact Euclidean distances, computed in linear time.
std::vector<float> SignedDistance(const std::vector<float>& coverage, int width, int height);

}  // namespace engine::raster
