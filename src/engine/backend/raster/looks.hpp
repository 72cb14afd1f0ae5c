#pragma once
#include <string_view>

#include "engine/backend/raster/canvas_fit.hpp"
#include "engine/backend/raster/pixmap.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/scene/math.hpp"

namespace engine::raster {

/// What to draw: a look by name at an exact pixel size. `scale` is window pixels per canvas
/// pixel, so that lines and corners keep their canvas thickness at every window size.
struct LookRequest {
    std::string_view look;
    int variant = 0;
    Color color = kOpaqueWhite;
    int width = 1;
    int height = 1;
    float scale = 1.0f;
};

/// Canvas pixels a look draws beyond the item's rectangle on each side (the board's frame).
float LookOutset(std::string_view look);

/// The window pixels a sprite or image item's look covers: its rectangle and the look's
/// outset, snapped (see SnapToWindow).
PixelRect LookArea(const DrawItem& item, const CanvasFit& fit);

/// The look's image; an unknown look is a rounded rectangle of the item's colour. Every look
/// is multiplied by the item's colour, so that a white item shows the look's own colours.
Pixmap RasterizeLook(const LookRequest& request);

/// The game's icon, `size` pixels square: boxes of the game on its background, drawn by the
/// same looks as the game (the window icon and the installed icons).
Pixmap AppIcon(int size);

/// The face colour of a box of colour value `variant` (1 to 7, 9); white for any other value,
/// so that the item's colour shows.
Color BoxFaceColor(int variant);

}  // namespace engine::raster
