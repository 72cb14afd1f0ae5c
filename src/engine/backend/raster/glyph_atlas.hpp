#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine::raster {

/// One glyph of the atlas; lengths in pixels of the baked size.
struct AtlasGlyph {
    uint32_t codepoint = 0;
    float advance = 0.0f;
    float left = 0.0f;  ///< from the pen to the image's left edge
    float top = 0.0f;   ///< from the baseline up to the image's top edge
    uint16_t x = 0;     ///< the image's place in the atlas
    uint16_t y = 0;
    uint16_t width = 0;
    uint16_t height = 0;
};

struct AtlasKerning {
    uint32_t left = 0;
    uint32_t right = 0;
    float amount = 0.0f;  ///< added to the left glyph's advance
};

/// The font's glyphs baked at one size as a signed distance field: a pixel's value / 255 is
/// 0.5 on a glyph's edge and changes by 0.5 over `spread` pixels either way (more inside).
/// Drawn at any size with a threshold, text stays sharp.
struct GlyphAtlas {
    float pixelSize = 0.0f;  ///< the font size baked
    float ascent = 0.0f;
    float lineSkip = 0.0f;  ///< from one baseline to the next
    float lineHeight = 0.0f;
    float spread = 0.0f;
    int atlasWidth = 0;
    int atlasHeight = 0;
    std::vector<uint8_t> pixels;        ///< atlasWidth x atlasHeight, row by row
    std::vector<AtlasGlyph> glyphs;     ///< by codepoint
    std::vector<AtlasKerning> kerning;  ///< by left, then right

    /// The glyph of `codepoint`, or nullptr when the atlas has none.
    const AtlasGlyph* Find(uint32_t codepoint) const;
    /// The kerning between two glyphs, 0 for most pairs.
    float Kerning(uint32_t left, uint32_t right) const;
};

/// The atlas as the bytes of its file (little-endian, versioned).
std::vector<uint8_t> SaveGlyphAtlas(const GlyphAtlas& atlas);
/// Reads an atlas file; nothing, with `error` naming the fault, when it is not a whole one.
std::optional<GlyphAtlas> LoadGlyphAtlas(std::span<const uint8_t> bytes, std::string& error);

}  // namespace engine::raster
