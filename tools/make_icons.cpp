// Draws the game's icon with its own looks at every size a desktop asks for, as the PNG files
// of an icon theme: FOLDER/hicolor/NxN/apps/NAME.png. Run at build time.

#include <charconv>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "engine/backend/raster/looks.hpp"
#include "engine/backend/sdl/png_file.hpp"

namespace fs = std::filesystem;

namespace {

bool WritePng(const engine::raster::Pixmap& image, const fs::path& path) {
    std::error_code ignored;
    fs::create_directories(path.parent_path(), ignored);
    const std::string error = engine::sdl::SavePng(image, path.string());
    if (!error.empty()) std::cerr << "make_icons: " << error << '\n';
    return error.empty();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::cerr << "usage: make_icons FOLDER NAME SIZE...\n";
        return 2;
    }
    const fs::path folder = argv[1];
    const std::string name = argv[2];
    for (int i = 3; i < argc; ++i) {
        const std::string text = argv[i];
        int size = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), size);
        if (error != std::errc{} || end != text.data() + text.size() || size < 16 || size > 1024) {
            std::cerr << "make_icons: bad size '" << argv[i] << "' (16 to 1024)\n";
            return 2;
        }
        const std::string square = std::to_string(size) + "x" + std::to_string(size);
        const fs::path path = folder / "hicolor" / square / "apps" / (name + ".png");
        if (!WritePng(engine::raster::AppIcon(size), path)) return 1;
    }
    return 0;
}
