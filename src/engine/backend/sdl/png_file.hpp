#pragma once
#include <string>

#include "engine/backend/raster/pixmap.hpp"

namespace engine::sdl {

/// Writes the pixmap as a PNG file; the reason when it cannot, else "".
std::string SavePng(const raster::Pixmap& pixmap, const std::string& path);

}  // namespace engine::sdl
