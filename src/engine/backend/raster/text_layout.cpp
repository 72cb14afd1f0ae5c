/*
 * Turns UTF-8 text into positioned glyph images in two passes. SplitLines decides which glyphs are
 * used and measures each line, then LayOutText places them, since alignment needs the widest line
 * first. Both passes work in the atlas's baked pixels, and the scale to the requested size is
 * applied only when results are written.
 */
#include "engine/backend/raster/text_layout.hpp"

#include <algorithm>

namespace engine::raster {

namespace {

constexpr uint32_t kReplacement = 0xFFFD;

// Holds codepoints already replaced by ones the atlas has, which lets the placing pass look them
// up without a null check.
struct Line {
    std::vector<uint32_t> codepoints;
    float width = 0.0f;  ///< baked pixels
};

// Null when the atlas lacks both the character and '?'.
const AtlasGlyph* GlyphFor(const GlyphAtlas& atlas, uint32_t codepoint) {
    if (const AtlasGlyph* glyph = atlas.Find(codepoint)) return glyph;
    return atlas.Find('?');
}

std::vector<Line> SplitLines(const GlyphAtlas& atlas, const std::vector<uint32_t>& codepoints) {
    // Starting with one line means empty text still counts as a line, so size() - 1 in LayOutText
    // cannot wrap around.
    std::vector<Line> lines(1);
    uint32_t previous = 0;
    for (uint32_t codepoint : codepoints) {
        if (codepoint == '\n') {
            lines.emplace_back();
            // Zero marks the start of a line, so no kerning is applied across the break.
            previous = 0;
            continue;
        }
        const AtlasGlyph* glyph = GlyphFor(atlas, codepoint);
        if (glyph == nullptr) continue;
        Line& line = lines.back();
        if (previous != 0) line.width += atlas.Kerning(previous, glyph->codepoint);
        line.width += glyph->advance;
        line.codepoints.push_back(glyph->codepoint);
        previous = glyph->codepoint;
    }
    return lines;
}

}  // namespace

// `width` must not be zero. At 40 pixels, a text 100 wide that must fit 60 gives 24. The result
// stays at 1 once there, so a caller's loop needs its own stop at that size.
int ShrunkPixelSize(int pixels, float width, float widest) {
    const float scaled = static_cast<float>(pixels) * widest / width;
    return std::max(1, std::min(pixels - 1, static_cast<int>(scaled)));
}

std::vector<uint32_t> DecodeUtf8(std::string_view text) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int length = lead < 0x80           ? 1
                           : (lead >> 5) == 0x6  ? 2
                           : (lead >> 4) == 0xE  ? 3
                           : (lead >> 3) == 0x1E ? 4
                                                 : 0;
        // The shift leaves just the lead byte's payload bits: 0x1F for two bytes, 0x0F for three,
        // 0x07 for four. E2 82 AC thus starts from 2 and ends as 0x20AC.
        uint32_t codepoint = length == 1 ? lead : lead & (0x7Fu >> length);
        bool valid = length > 0 && i + static_cast<size_t>(length) <= text.size();
        for (int k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            valid = (next & 0xC0) == 0x80;
            codepoint = (codepoint << 6) | (next & 0x3Fu);
        }
        if (!valid) {
            out.push_back(kReplacement);
            // Skips one byte only, so a good character after a broken lead survives: C3 41 gives
            // U+FFFD and then 'A'.
            ++i;
            continue;
        }
        out.push_back(codepoint);
        i += static_cast<size_t>(length);
    }
    return out;
}

TextLayout LayOutText(const GlyphAtlas& atlas, std::string_view text, float pixelSize,
                      TextAlign align) {
    TextLayout layout;
    // Written as negated comparisons so that NaN is rejected as well; the layout is then empty
    // with zero size.
    if (!(atlas.pixelSize > 0.0f) || !(pixelSize > 0.0f)) return layout;
    const float scale = pixelSize / atlas.pixelSize;
    const std::vector<Line> lines = SplitLines(atlas, DecodeUtf8(text));
    float widest = 0.0f;
    for (const Line& line : lines)
        widest = std::max(widest, line.width);
    layout.width = widest * scale;
    layout.height =
        (atlas.lineSkip * static_cast<float>(lines.size() - 1) + atlas.lineHeight) * scale;
    float baseline = atlas.ascent;
    for (const Line& line : lines) {
        float pen = align == TextAlign::Left     ? 0.0f
                    : align == TextAlign::Center ? (widest - line.width) / 2.0f
                                                 : widest - line.width;
        uint32_t previous = 0;
        for (uint32_t codepoint : line.codepoints) {
            const AtlasGlyph* glyph = atlas.Find(codepoint);
            // Must add kerning and advance just as SplitLines does, or the line would not match
            // the width used to align it.
            if (previous != 0) pen += atlas.Kerning(previous, codepoint);
            // A glyph without an image, such as a space usually is, still moves the pen below.
            if (glyph->width > 0 && glyph->height > 0) {
                // The placed glyph keeps a pointer obtained from the atlas, so the layout must not
                // outlive the atlas's glyphs.
                layout.glyphs.push_back({(pen + glyph->left) * scale,
                                         (baseline - glyph->top) * scale,
                                         static_cast<float>(glyph->width) * scale,
                                         static_cast<float>(glyph->height) * scale, glyph});
            }
            pen += glyph->advance;
            previous = codepoint;
        }
        baseline += atlas.lineSkip;
    }
    return layout;
}

}  // namespace engine::raster
