// Makes the browser build's assets at build time: the glyph atlas of the embedded font and
// the app icons, drawn with the game's own looks.
#include <SDL.h>
#include <SDL_ttf.h>

#include <charconv>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "engine/backend/raster/looks.hpp"
#include "engine/backend/sdl/glyph_baker.hpp"
#include "engine/backend/sdl/png_file.hpp"

namespace {

constexpr const char* kUsage =
    "usage: boxfall_assets atlas PIXELS OUT.bin   the font's distance-field glyph atlas\n"
    "       boxfall_assets icon SIZE OUT.png      the app icon, SIZE pixels square\n";

// Accepts whole numbers from 8 to 4096 and nothing after them: "64" gives 64, while "7", "64px",
// an empty text and a number too big for int give nullopt.
std::optional<int> Number(const std::string& text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 8 || value > 4096)
        return std::nullopt;
    return value;
}

int WriteAtlas(int pixels, const std::string& path) {
    if (TTF_Init() != 0) {
        std::cerr << "boxfall_assets: cannot start SDL_ttf: " << TTF_GetError() << '\n';
        return 1;
    }
    std::string error;
    const auto atlas = engine::sdl::BakeGlyphAtlas(static_cast<float>(pixels), error);
    // The reason for a failed bake is in a string of our own, so it can still be printed after
    // SDL_ttf has shut down.
    TTF_Quit();
    if (!atlas) {
        std::cerr << "boxfall_assets: " << error << '\n';
        return 1;
    }
    const std::vector<uint8_t> bytes = engine::raster::SaveGlyphAtlas(*atlas);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // One test covers a failed open as well: writing to a stream that did not open leaves it in
    // its failed state.
    if (!out) {
        std::cerr << "boxfall_assets: cannot write " << path << '\n';
        return 1;
    }
    return 0;
}

int WriteIcon(int size, const std::string& path) {
    // SavePng answers with the reason for a failure; an empty text means the icon was written.
    const std::string error = engine::sdl::SavePng(engine::raster::AppIcon(size), path);
    if (error.empty()) return 0;
    std::cerr << "boxfall_assets: cannot write " << path << ": " << error << '\n';
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const std::optional<int> number = args.size() == 3 ? Number(args[1]) : std::nullopt;
    // The order of the tests matters: a number exists only when there were exactly three
    // arguments, so args[0] is never read from an empty list. Wrong usage exits with 2, a failed
    // atlas or icon with 1.
    if (!number || (args[0] != "atlas" && args[0] != "icon")) {
        std::cerr << kUsage;
        return 2;
    }
    return args[0] == "atlas" ? WriteAtlas(*number, args[2]) : WriteIcon(*number, args[2]);
}
