#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/backend/raster/pixmap.hpp"

namespace engine::sdl {

/// Writes straight-alpha RGBA bytes of `width` x `height`, rows `pitch` bytes apart, as a PNG
/// file; the reason when it cannot, else "". Written by libpng, which the font library loads
/// anyway: the game links no image library of its own.
std::string SavePng(int width, int height, int pitch, const uint8_t* rgba, const std::string& path);
/// Writes the pixmap as a PNG file; the reason when it cannot, else "".
std::string SavePng(const raster::Pixmap& pixmap, const std::string& path);

}  // namespace engine::sdl
