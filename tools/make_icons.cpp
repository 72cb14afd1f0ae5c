// Draws the game's icon with its own looks at every size a desktop asks for, as the PNG files
// of an icon theme: FOLDER/hicolor/NxN/apps/NAME.png. Run at build time.
#include <SDL.h>
#include <SDL_image.h>

#include <charconv>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "engine/backend/raster/looks.hpp"
#include "engine/backend/sdl/sdl_handles.hpp"

namespace fs = std::filesystem;

namespace {

bool WritePng(const engine::raster::Pixmap& image, const fs::path& path) {
    // The surface uses these pixels in place without copying them, so the buffer has to outlive
    // it; declared first, it is destroyed last.
    std::vector<uint8_t> bytes = image.ToRgba8();
    engine::sdl::SurfaceHandle surface(
        SDL_CreateRGBSurfaceWithFormatFrom(bytes.data(), image.Width(), image.Height(), 32,
                                           image.Width() * 4, SDL_PIXELFORMAT_RGBA32));
    // The error is not checked here: if the folder could not be made, the save below fails and
    // reports it.
    std::error_code error;
    fs::create_directories(path.parent_path(), error);
    if (!surface || IMG_SavePNG(surface.get(), path.c_str()) != 0) {
        std::cerr << "make_icons: cannot write " << path.string() << ": " << SDL_GetError() << '\n';
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::cerr << "usage: make_icons FOLDER NAME SIZE...\n";
        return 2;
    }
    const fs::path folder = argv[1];
    const std::string name = argv[2];
    // Sizes are checked and drawn one by one, so `48 5000` writes the 48 icon before exiting with
    // 2.
    for (int i = 3; i < argc; ++i) {
        const std::string text = argv[i];
        int size = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), size);
        // Parsing stops at the first character that is not a digit, so `48px` yields 48 with `end`
        // short of the text's end and is refused. Empty or overflowing text sets `error`.
        if (error != std::errc{} || end != text.data() + text.size() || size < 16 || size > 1024) {
            std::cerr << "make_icons: bad size '" << argv[i] << "' (16 to 1024)\n";
            return 2;
        }
        const std::string square = std::to_string(size) + "x" + std::to_string(size);
        const fs::path path = folder / "hicolor" / square / "apps" / (name + ".png");
        // The first failed write ends the run with 1; icons already written stay.
        if (!WritePng(engine::raster::AppIcon(size), path)) return 1;
    }
    return 0;
}
