/*
 * Copies a pixmap into RGBA bytes, wraps them in an SDL surface and lets SDL_image write the PNG.
 */
#include "engine/backend/sdl/png_file.hpp"

#include <SDL_image.h>

#include "engine/backend/sdl/sdl_handles.hpp"

namespace engine::sdl {

std::string SavePng(const raster::Pixmap& pixmap, const std::string& path) {
    // The surface borrows these bytes, so the vector must outlive it.
    std::vector<uint8_t> bytes = pixmap.ToRgba8();
    SurfaceHandle surface(
        SDL_CreateRGBSurfaceWithFormatFrom(bytes.data(), pixmap.Width(), pixmap.Height(), 32,
                                           pixmap.Width() * 4, SDL_PIXELFORMAT_RGBA32));
    if (!surface) return SDL_GetError();
    if (IMG_SavePNG(surface.get(), path.c_str()) != 0) return IMG_GetError();
    return "";
}

}  // namespace engine::sdl
