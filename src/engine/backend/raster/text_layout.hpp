#pragma once
#include <string_view>
#include <vector>

#include "engine/backend/raster/glyph_atlas.hpp"
#include "engine/ui/widgets.hpp"

namespace engine::raster {

/// One glyph image placed in a text's box (pixels, from the box's top left).
struct PlacedGlyph {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    const AtlasGlyph* glyph = nullptr;
};

/// A text laid out as the desktop draws it: lines split at '\n' only, each aligned within
/// the widest, one line height apart.
struct TextLayout {
    float width = 0.0f;
    float height = 0.0f;
    std::vector<PlacedGlyph> glyphs;
};

/// Lays out UTF-8 `text` at `pixelSize`. A character the atlas lacks shows as '?'; invalid
/// UTF-8 bytes count as such characters.
TextLayout LayOutText(const GlyphAtlas& atlas, std::string_view text, float pixelSize,
                      TextAlign align);

/// The next whole pixel size to try for a text `width` pixels wide at `pixels` that must fit
/// in `widest` pixels: smaller by the ratio, and by at least one. Painters repeat it while the
/// drawn text is still too wide, as glyph widths do not scale exactly with the size.
int ShrunkPixelSize(int pixels, float width, float widest);

/// The codepoints of UTF-8 text; each invalid byte is U+FFFD.
std::vector<uint32_t> DecodeUtf8(std::string_view text);

}  // namespace engine::raster
