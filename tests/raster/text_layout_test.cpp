/*
 * Checks text layout, UTF-8 decoding and the glyph atlas file format on one tiny handmade atlas.
 * Its metrics are small round numbers, so expected positions can be worked out by hand. The file
 * tests save that atlas, load it back, and then load damaged copies. The last test runs the loop
 * that shrinks a text until it fits a width.
 */
#include "engine/backend/raster/text_layout.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/backend/raster/glyph_atlas.hpp"

namespace {

using engine::TextAlign;
using engine::raster::GlyphAtlas;

// A 32-pixel atlas of three glyphs: A (advance 10), B (20) and ? (12); A before B kerns -2.
GlyphAtlas SmallAtlas() {
    GlyphAtlas atlas;
    atlas.pixelSize = 32.0f;
    atlas.ascent = 24.0f;
    atlas.lineSkip = 36.0f;
    atlas.lineHeight = 34.0f;
    atlas.spread = 4.0f;
    atlas.atlasWidth = 64;
    atlas.atlasHeight = 16;
    // A value other than zero, so pixels lost on the way through a file would show in the
    // comparison.
    atlas.pixels.assign(64 * 16, 7);
    // After the character come its advance, the image's offset from the pen, the image's top above
    // the baseline, then the image's x, y, width and height in the atlas.
    atlas.glyphs = {{'?', 12.0f, 1.0f, 20.0f, 40, 0, 8, 16},
                    {'A', 10.0f, -1.0f, 22.0f, 0, 0, 12, 16},
                    {'B', 20.0f, 0.0f, 22.0f, 20, 0, 16, 16}};
    atlas.kerning = {{'A', 'B', -2.0f}};
    return atlas;
}

TEST(TextLayout, LinesAreAlignedWithinTheWidestAtTheAskedSize) {
    const GlyphAtlas atlas = SmallAtlas();
    struct Case {
        TextAlign align;
        float secondLineLeft;  ///< where the lone B's image starts, in baked pixels
    };
    // The first line is 28 wide and the lone B is 20, which leaves 8 baked pixels: none go before
    // it on the left, half when centred, and all 8 on the right.
    for (const Case c : {Case{TextAlign::Left, 0.0f}, Case{TextAlign::Center, 4.0f},
                         Case{TextAlign::Right, 8.0f}}) {
        // Twice the baked size: every length doubles.
        const auto layout = engine::raster::LayOutText(atlas, "AB\nB", 64.0f, c.align);
        const int align = static_cast<int>(c.align);
        EXPECT_FLOAT_EQ(layout.width, 2.0f * 28.0f) << align;  // 10 - 2 + 20
        // Two lines take one line skip and one line height, not two skips: 36 + 34 = 70, doubled
        // to 140.
        EXPECT_FLOAT_EQ(layout.height, 2.0f * (36.0f + 34.0f)) << align;
        ASSERT_EQ(layout.glyphs.size(), 3u) << align;
        // The A's image starts one pixel left of the pen, so the first x is negative and is not
        // moved to 0.
        EXPECT_FLOAT_EQ(layout.glyphs[0].x, 2.0f * -1.0f) << align;
        // The pen stands at 10 after the A, and the kerning pulls it back to 8.
        EXPECT_FLOAT_EQ(layout.glyphs[1].x, 2.0f * 8.0f) << align << ": kerned";
        EXPECT_FLOAT_EQ(layout.glyphs[2].x, 2.0f * c.secondLineLeft) << align;
        // The second baseline is at 24 + 36 = 60 and the B's image rises 22 above it, so its top
        // is at 38, doubled to 76. The y axis points down.
        EXPECT_FLOAT_EQ(layout.glyphs[2].y, 2.0f * (24.0f + 36.0f - 22.0f)) << align;
        EXPECT_FLOAT_EQ(layout.glyphs[2].width, 2.0f * 16.0f) << align;
    }
}

TEST(TextLayout, CharactersTheAtlasLacksAndBadBytesShowAsQuestionMarks) {
    const GlyphAtlas atlas = SmallAtlas();
    // In turn: a plain letter the atlas lacks, a valid two-byte character it lacks, a byte that
    // UTF-8 does not use, and a three-byte sequence without its last byte.
    const std::vector<std::string> texts = {"Z", "\xC3\xA9", "\xFF", "\xE2\x82"};
    for (const std::string& text : texts) {
        const auto layout = engine::raster::LayOutText(atlas, text, 32.0f, TextAlign::Left);
        ASSERT_FALSE(layout.glyphs.empty()) << text;
        EXPECT_EQ(layout.glyphs[0].glyph->codepoint, static_cast<uint32_t>('?')) << text;
    }
    // Valid sequences of one, two and three bytes become one code point each.
    EXPECT_EQ(engine::raster::DecodeUtf8("a\xC3\xA9\xE2\x82\xAC"),
              (std::vector<uint32_t>{'a', 0xE9, 0x20AC}));
    EXPECT_EQ(engine::raster::DecodeUtf8("\xE2\x82").size(), 2u) << "a cut sequence: each byte";
}

TEST(GlyphAtlasFile, ASavedAtlasLoadsBackWhole) {
    const GlyphAtlas atlas = SmallAtlas();
    std::string error;
    const auto loaded =
        engine::raster::LoadGlyphAtlas(engine::raster::SaveGlyphAtlas(atlas), error);
    // The lines below dereference the result, so the test has to stop here when loading fails.
    ASSERT_TRUE(loaded) << error;
    EXPECT_EQ(loaded->pixels, atlas.pixels);
    EXPECT_FLOAT_EQ(loaded->Kerning('A', 'B'), -2.0f);
    // Kerning belongs to an ordered pair: the pair stored is A then B, and B then A gives 0.
    EXPECT_FLOAT_EQ(loaded->Kerning('B', 'A'), 0.0f);
    ASSERT_NE(loaded->Find('B'), nullptr);
    EXPECT_EQ(loaded->Find('B')->x, 20);
    EXPECT_EQ(loaded->Find('C'), nullptr);
}

TEST(GlyphAtlasFile, DamagedFilesAreRefusedWithTheirFault) {
    const std::vector<uint8_t> good = engine::raster::SaveGlyphAtlas(SmallAtlas());
    GlyphAtlas outside = SmallAtlas();
    // Saving does not refuse this glyph, since the case below needs the bytes. The bounds are
    // checked on loading.
    outside.glyphs[2].x = 60;  // 60 + 16 > 64
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* error;
    };
    const Case cases[] = {
        {"empty", {}, "not a glyph atlas"},
        {"another file", {'P', 'N', 'G', 0, 1, 0, 0, 0}, "not a glyph atlas"},
        {"cut short", std::vector<uint8_t>(good.begin(), good.end() - 10), "cut short"},
        {"trailing bytes",
         [&] {
             // One byte too many gives the same error as too few, so the length must match
             // exactly, not merely suffice.
             auto b = good;
             b.push_back(0);
             return b;
         }(),
         "cut short"},
        {"glyph outside", engine::raster::SaveGlyphAtlas(outside), "outside the atlas"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(engine::raster::LoadGlyphAtlas(c.bytes, error)) << c.name;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
    }
}

TEST(TextLayout, ATextTooWideIsLaidOutSmallerUntilItFits) {
    const GlyphAtlas atlas = SmallAtlas();
    for (const float widest : {100.0f, 55.0f, 30.0f, 3.0f}) {
        int size = 64;
        auto layout = engine::raster::LayOutText(atlas, "ABAB", 64.0f, TextAlign::Center);
        while (layout.width > widest && size > 1) {
            const int next = engine::raster::ShrunkPixelSize(size, layout.width, widest);
            // Each step must give a smaller size. A size that stayed the same would keep this loop
            // running for ever.
            EXPECT_LT(next, size) << widest;
            size = next;
            layout = engine::raster::LayOutText(atlas, "ABAB", static_cast<float>(size),
                                                TextAlign::Center);
        }
        EXPECT_TRUE(layout.width <= widest || size == 1) << widest;
        // Guards against shrinking too far. The text is 56 wide at size 32, so at size 1 it is
        // 1.75, which fits in 3 and is still more than half of it.
        EXPECT_GT(layout.width, widest / 2.0f) << widest << ": not smaller than it must be";
    }
}

}  // namespace
