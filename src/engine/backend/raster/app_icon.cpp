/*
 * Renders the background look at full icon size, then paints one box look over it for each entry
 * of a small table. Each box is rasterised at the cell size it will occupy, so its pixels are
 * copied without scaling. All measures derive from the requested size.
 */
#include "engine/backend/raster/app_icon.hpp"

#include <algorithm>
#include <cmath>

#include "engine/backend/raster/looks.hpp"
#include "engine/backend/raster/shapes.hpp"

namespace engine::raster {

namespace {

struct IconBox {
    int column;
    int row;
    int color;  ///< a box colour value (1 to 7)
};

// A T piece over a row of three, on a three by three grid.
constexpr IconBox kBoxes[] = {{0, 0, 5}, {1, 0, 5}, {2, 0, 5}, {1, 1, 5},
                              {0, 2, 1}, {1, 2, 3}, {2, 2, 4}};

// Paints `image` over `target` with its top left at (left, top).
void DrawOver(Pixmap& target, const Pixmap& image, int left, int top) {
    const Vec2 half{static_cast<float>(image.Width()) / 2.0f,
                    static_cast<float>(image.Height()) / 2.0f};
    const Vec2 centre{static_cast<float>(left) + half.x, static_cast<float>(top) + half.y};
    target.Fill(
        [&](float x, float y) {
            return shapes::RoundedRect({x, y}, centre, half, 0.0f);
        },
        [&](float x, float y) {
            // The clamp gives a sample point just outside the image its nearest edge pixel, so the
            // lookup stays in range.
            const int ix = std::clamp(static_cast<int>(x) - left, 0, image.Width() - 1);
            const int iy = std::clamp(static_cast<int>(y) - top, 0, image.Height() - 1);
            return image.At(ix, iy);
        });
}

}  // namespace

Pixmap DrawAppIcon(int size) {
    const float scale = static_cast<float>(size) / 512.0f;
    Pixmap icon = RasterizeLook({"background", 0, kOpaqueWhite, size, size, scale});
    // At size 512 a cell is 109 pixels (109.2 rounded) and the origin 92; the grid then spans 92
    // to 419, leaving the odd spare pixel at the right and bottom.
    const int cell = static_cast<int>(std::lround(static_cast<float>(size) * 0.64f / 3.0f));
    const int origin = (size - cell * 3) / 2;
    for (const IconBox& box : kBoxes) {
        const Pixmap image =
            RasterizeLook({"box", box.color, kOpaqueWhite, cell, cell, scale * 2.0f});
        DrawOver(icon, image, origin + box.column * cell, origin + box.row * cell);
    }
    return icon;
}

}  // namespace engine::raster
