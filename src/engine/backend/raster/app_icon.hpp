#pragma once
#include "engine/backend/raster/pixmap.hpp"

namespace engine::raster {

/// The game's icon drawn with its own looks: a falling piece over a stack of boxes on the
/// game's background, square and full-bleed. The boxes keep to the middle 64%, inside the
/// safe zone of a masked (round or squircle) launcher icon.
Pixmap DrawAppIcon(int size);

}  // namespace engine::raster
