#pragma once
#include <optional>
#include <string>

#include "engine/backend/raster/glyph_atlas.hpp"

namespace engine::sdl {

/// Bakes the embedded font's printable ASCII glyphs at `pixelSize` into a distance-field
/// atlas, with the font's metrics and kerning, rendered by the same library as desktop text.
/// Needs TTF_Init; nothing, with `error` set, when the font cannot be rendered.
std::optional<raster::GlyphAtlas> BakeGlyphAtlas(float pixelSize, std::string& error);

}  // namespace engine::sdl
