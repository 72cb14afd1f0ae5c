#include "engine/backend/sdl/png_file.hpp"

#include <png.h>

#include <cstring>

namespace engine::sdl {

std::string SavePng(int width, int height, int pitch, const uint8_t* rgba,
                    const std::string& path) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    if (png_image_write_to_file(&image, path.c_str(), 0, rgba, pitch, nullptr) == 0)
        return "cannot write " + path + ": " + image.message;
    return "";
}

std::string SavePng(const raster::Pixmap& pixmap, const std::string& path) {
    const std::vector<uint8_t> bytes = pixmap.ToRgba8();
    return SavePng(pixmap.Width(), pixmap.Height(), pixmap.Width() * 4, bytes.data(), path);
}

}  // namespace engine::sdl
