#include <algorithm>
#include <cmath>

#include "engine/backend/raster/looks.hpp"
#include "engine/backend/raster/shapes.hpp"

namespace engine::raster {

namespace {

struct IconBox {
    int column;
    int row;
    int variant;  ///< the box colour's value
};

// On a 4 x 4 grid: a purple T piece falling towards the gap in two rows of boxes.
constexpr int kIconGrid = 4;
constexpr IconBox kIconBoxes[] = {
    {0, 0, 5}, {1, 0, 5}, {2, 0, 5}, {1, 1, 5},  // the falling piece
    {0, 2, 1}, {3, 2, 7},                        // the rows it falls towards
    {0, 3, 1}, {2, 3, 3}, {3, 3, 6},
};

// Paints `part` with its top-left corner at (left, top), over what is there, inside `mask`.
template <class Mask>
void Place(Pixmap& into, const Pixmap& part, int left, int top, const Mask& mask) {
    into.Fill(mask, [&](float x, float y) {
        const int px = std::clamp(static_cast<int>(x) - left, 0, part.Width() - 1);
        const int py = std::clamp(static_cast<int>(y) - top, 0, part.Height() - 1);
        return part.At(px, py);
    });
}

void Place(Pixmap& into, const Pixmap& part, int left, int top) {
    const float l = static_cast<float>(left);
    const float t = static_cast<float>(top);
    const float r = l + static_cast<float>(part.Width());
    const float b = t + static_cast<float>(part.Height());
    Place(into, part, left, top, [&](float x, float y) {
        return std::max(std::max(l - x, x - r), std::max(t - y, y - b));
    });
}

}  // namespace

Pixmap AppIcon(int size) {
    size = std::max(size, 16);
    const float s = static_cast<float>(size);
    Pixmap icon(size, size);
    const Vec2 centre{s / 2.0f, s / 2.0f};
    const Vec2 half{s / 2.0f - 0.02f * s, s / 2.0f - 0.02f * s};
    const auto tile = [&](float x, float y) {
        return shapes::RoundedRect({x, y}, centre, half, 0.2f * s);
    };
    Place(icon, RasterizeLook({"background", 0, kOpaqueWhite, size, size, s / 720.0f}), 0, 0, tile);
    icon.FillSolid([&](float x, float y) { return shapes::Stroke(tile(x, y), 0.012f * s); },
                   ColorF{0.36f, 0.44f, 0.62f, 1.0f});

    const int margin = static_cast<int>(std::lround(0.16f * s));
    const int cell = (size - 2 * margin) / kIconGrid;
    const int start = (size - cell * kIconGrid) / 2;
    for (const IconBox& box : kIconBoxes) {
        const Pixmap face = RasterizeLook({"box", box.variant, kOpaqueWhite, cell, cell, 1.0f});
        Place(icon, face, start + box.column * cell, start + box.row * cell);
    }
    return icon;
}

}  // namespace engine::raster
