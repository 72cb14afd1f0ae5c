/*
 * Renders looks by name into small pixmaps and judges them by their pixels instead of comparing
 * them with stored pictures. Boxes and icons are reduced to masks of true and false, which are
 * then compared pair by pair for being distinct. The app icon, the fallback look and the board are
 * sampled at chosen points, where shape, colour or opacity is known.
 */
#include "engine/backend/raster/looks.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using engine::raster::ColorF;
using engine::raster::Pixmap;
using engine::raster::RasterizeLook;

constexpr int kSize = 64;

// The tests that use it share one size, 64 by 64 at scale 1, so masks taken from two results line
// up index by index.
Pixmap Draw(std::string_view look, int variant = 0, engine::Color color = engine::kOpaqueWhite) {
    return RasterizeLook({look, variant, color, kSize, kSize, 1.0f});
}

// The pixels where a box differs from its plain face: its bevel and its mark.
std::vector<bool> MarkMask(const Pixmap& box, engine::Color face) {
    // Only the middle half is read, pixels 16 to 47 each way, which gives 32 * 32 = 1024 entries.
    // The outer quarter on each side stays out of the comparison.
    std::vector<bool> mask;
    for (int y = kSize / 4; y < kSize * 3 / 4; ++y) {
        for (int x = kSize / 4; x < kSize * 3 / 4; ++x) {
            const ColorF pixel = box.At(x, y);
            // One channel more than 24 of 255 away from the face is enough. Pixmap channels run
            // from 0 to 1, so they are scaled up to the range of the face colour first.
            mask.push_back(std::fabs(pixel.r * 255.0f - face.r) > 24.0f ||
                           std::fabs(pixel.g * 255.0f - face.g) > 24.0f ||
                           std::fabs(pixel.b * 255.0f - face.b) > 24.0f);
        }
    }
    return mask;
}

// Players who cannot tell the colours apart read the mark: every colour needs its own.
TEST(Looks, EveryBoxColourHasAMarkOfItsOwn) {
    // The list skips 8, so the indices a and b below are positions in this array, not variant
    // numbers.
    const int variants[] = {1, 2, 3, 4, 5, 6, 7, 9};
    std::vector<std::vector<bool>> masks;
    for (const int variant : variants) {
        // The mask is taken against the variant's own face colour. Two boxes that differ in colour
        // alone therefore give equal masks and fail the comparison below.
        masks.push_back(MarkMask(Draw("box", variant), engine::raster::BoxFaceColor(variant)));
        int marked = 0;
        for (const bool pixel : masks.back())
            marked += pixel ? 1 : 0;
        // The count must pass 40 of the 1024 pixels, so a few stray ones do not pass for a mark.
        EXPECT_GT(marked, 40) << "box " << variant << " shows no mark";
    }
    for (size_t a = 0; a < masks.size(); ++a) {
        for (size_t b = a + 1; b < masks.size(); ++b) {
            int differing = 0;
            for (size_t i = 0; i < masks[a].size(); ++i)
                differing += masks[a][i] != masks[b][i] ? 1 : 0;
            EXPECT_GT(differing, 40)
                << "boxes " << variants[a] << " and " << variants[b] << " look alike";
        }
    }
}

TEST(Looks, BoxFacesAreDistinctColours) {
    const int variants[] = {1, 2, 3, 4, 5, 6, 7, 9};
    for (const int a : variants) {
        for (const int b : variants) {
            // Takes each pair once and skips a colour against itself, whose distance is 0.
            if (a >= b) continue;
            const engine::Color ca = engine::raster::BoxFaceColor(a);
            const engine::Color cb = engine::raster::BoxFaceColor(b);
            // The sum of the three channel differences, from 0 for equal colours to 765 for black
            // against white.
            const int distance =
                std::abs(ca.r - cb.r) + std::abs(ca.g - cb.g) + std::abs(ca.b - cb.b);
            EXPECT_GT(distance, 90) << "faces " << a << " and " << b;
        }
    }
}

// A misspelt icon would fall back to a filled panel: each icon must be a shape, not a slab,
// and no two icons may be drawn the same.
TEST(Looks, IconsAreDistinctShapes) {
    const std::string icons[] = {"lock",        "newest",    "sound-on",  "sound-off",
                                 "music-on",    "music-off", "icon-left", "icon-right",
                                 "icon-rotate", "icon-down", "icon-hold", "icon-pause"};
    std::vector<std::vector<bool>> shapes;
    for (const std::string& icon : icons) {
        const Pixmap pixmap = Draw(icon);
        std::vector<bool> shape;
        int covered = 0;
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                // A pixel belongs to the shape when it is more than half opaque. Colour plays no
                // part, so two icons of one outline count as the same even if their colours
                // differ.
                shape.push_back(pixmap.At(x, y).a > 0.5f);
                covered += shape.back() ? 1 : 0;
            }
        }
        // In whole numbers the bounds are 4096 / 20 = 204 and 4096 * 6 / 10 = 2457 covered pixels,
        // both exclusive.
        EXPECT_GT(covered, kSize * kSize / 20) << icon << " is nearly empty";
        EXPECT_LT(covered, kSize * kSize * 6 / 10) << icon << " is a filled slab";
        shapes.push_back(std::move(shape));
    }
    for (size_t a = 0; a < shapes.size(); ++a) {
        for (size_t b = a + 1; b < shapes.size(); ++b)
            EXPECT_NE(shapes[a], shapes[b]) << icons[a] << " and " << icons[b];
    }
}

// The icon of the menus and the window: a rounded tile, the falling piece in its colour.
TEST(Looks, TheAppIconIsARoundedTileWithTheGamesBoxes) {
    // A small and a large size, because the sample points below are fractions of the size and must
    // hit the same parts of the picture in both.
    for (const int size : {48, 512}) {
        const Pixmap icon = engine::raster::AppIcon(size);
        ASSERT_EQ(icon.Width(), size);
        ASSERT_EQ(icon.Height(), size);
        EXPECT_EQ(icon.At(0, 0).a, 0.0f) << size << ": the corners are cut round";
        EXPECT_EQ(icon.At(size - 1, size - 1).a, 0.0f) << size;
        // Near the bottom edge in the middle column: row 46 of 48, or row 487 of 512. The tile
        // must reach that far with only its corners cut.
        EXPECT_GT(icon.At(size / 2, size - size / 20).a, 0.99f) << size << ": opaque inside";
        // The middle box of the falling piece's top row, off its mark.
        const ColorF face = icon.At(size * 38 / 100, size * 22 / 100);
        const engine::Color purple = engine::raster::BoxFaceColor(5);
        EXPECT_NEAR(face.r * 255.0f, purple.r, 30.0f) << size;
        EXPECT_NEAR(face.g * 255.0f, purple.g, 30.0f) << size;
        EXPECT_NEAR(face.b * 255.0f, purple.b, 30.0f) << size;
    }
}

TEST(Looks, UnknownLookIsARoundedRectangleOfTheItemColour) {
    const engine::Color teal{20, 160, 150, 200};
    const Pixmap pixmap = Draw("no-such-look", 0, teal);
    const ColorF centre = pixmap.At(kSize / 2, kSize / 2);
    // The item is partly transparent, so this also shows that pixmap colours are not multiplied by
    // alpha: red must stay near 20, where 20 * 200 / 255 would give about 16.
    EXPECT_NEAR(centre.r * 255.0f, teal.r, 1.0f);
    EXPECT_NEAR(centre.g * 255.0f, teal.g, 1.0f);
    EXPECT_NEAR(centre.b * 255.0f, teal.b, 1.0f);
    EXPECT_NEAR(centre.a * 255.0f, teal.a, 1.0f);
    EXPECT_LT(pixmap.At(0, 0).a, 0.3f) << "corners are rounded";
}

TEST(Looks, TheBoardDrawsItsFrameOutsideItsCells) {
    const float outset = engine::raster::LookOutset("board");
    ASSERT_GT(outset, 0.0f);
    EXPECT_EQ(engine::raster::LookOutset("box"), 0.0f);
    // Cells area 110 x 190 pixels at scale 1, so grid lines fall every 10 pixels.
    const int margin = static_cast<int>(outset);
    // The pixmap is enlarged by the margin on both sides, which leaves exactly 110 by 190 pixels
    // for the cells and keeps the 10-pixel spacing.
    const Pixmap board =
        RasterizeLook({"board", 0, engine::kOpaqueWhite, 110 + 2 * margin, 190 + 2 * margin, 1.0f});
    const ColorF frame = board.At(1, 100);
    // Five pixels in is the middle of the first cell. Ten pixels in, on the same row, is the line
    // between the first and second cells.
    const ColorF cell = board.At(margin + 5, margin + 5);
    const ColorF line = board.At(margin + 10, margin + 5);
    // Brightness is the sum of three channels, from 0 to 3. The frame must stand out clearly,
    // while a grid line need only be a little lighter than a cell.
    EXPECT_GT(frame.r + frame.g + frame.b, cell.r + cell.g + cell.b + 0.5f);
    EXPECT_GT(line.r + line.g + line.b, cell.r + cell.g + cell.b + 0.02f);
    EXPECT_GT(cell.a, 0.8f);
}

}  // namespace
