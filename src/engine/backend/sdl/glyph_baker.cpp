/*
 * Renders each printable ASCII glyph at four times the wanted size, turns its coverage into a
 * distance field and averages that down to the baked size. BakeGlyph makes one glyph from Render
 * and Field, Pack places all the images in one atlas, and BakeGlyphAtlas drives them and adds
 * metrics and kerning. Lengths from SDL_ttf are in oversampled pixels and are divided by
 * kOversample before they are stored. One glyph that fails to bake fails the whole atlas.
 */
#include "engine/backend/sdl/glyph_baker.hpp"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/backend/raster/distance_field.hpp"
#include "engine/backend/sdl/embedded_font.hpp"
#include "engine/backend/sdl/sdl_handles.hpp"

namespace engine::sdl {

namespace {

// Glyphs are rendered this many times larger, then their distances are averaged down: the
// field follows the outline closer than one rendered at the baked size.
constexpr int kOversample = 4;
constexpr float kSpread = 6.0f;  ///< baked pixels of distance either side of an edge
constexpr int kAtlasWidth = 512;
// Both ends are included, so 32 to 126 makes 95 glyphs.
constexpr uint32_t kFirst = 32;
constexpr uint32_t kLast = 126;

// One glyph on its way to the atlas: BakeGlyph fills the metrics and pixels, Pack adds the
// position. The pixels stay empty for a glyph without ink.
struct BakedImage {
    raster::AtlasGlyph glyph;
    std::vector<uint8_t> pixels;  ///< glyph.width x glyph.height
};

// The glyph's coverage (alpha of white text) and the box of pixels it touches.
struct Coverage {
    std::vector<float> values;
    int width = 0;
    int height = 0;
    // The box includes both ends. A maximum below its minimum means that no pixel was touched,
    // which is what BakeGlyph tests for.
    int minX = 0, minY = 0, maxX = -1, maxY = -1;
};

std::optional<Coverage> Render(TTF_Font* font, uint32_t codepoint) {
    constexpr SDL_Color kWhite{255, 255, 255, 255};
    SurfaceHandle rendered(TTF_RenderGlyph32_Blended(font, codepoint, kWhite));
    if (!rendered) return std::nullopt;
    // RGBA32 puts the bytes in the order red, green, blue, alpha on any machine, so the alpha can
    // be read at offset 3 below.
    SurfaceHandle rgba(SDL_ConvertSurfaceFormat(rendered.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) return std::nullopt;
    Coverage out;
    out.width = rgba->w;
    out.height = rgba->h;
    // The minimums start past the last pixel and the maximums at -1, so the first touched pixel
    // sets all four.
    out.minX = out.width;
    out.minY = out.height;
    out.values.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height));
    for (int y = 0; y < out.height; ++y) {
        // Rows are stepped by pitch, since SDL may pad a row beyond width * 4 bytes.
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < out.width; ++x) {
            const uint8_t alpha = row[x * 4 + 3];
            out.values[static_cast<size_t>(y * out.width + x)] = alpha / 255.0f;
            if (alpha == 0) continue;
            out.minX = std::min(out.minX, x);
            out.maxX = std::max(out.maxX, x);
            out.minY = std::min(out.minY, y);
            out.maxY = std::max(out.maxY, y);
        }
    }
    return out;
}

// The distance field of the covered box with `kSpread` around it, at the baked size. Its
// top left corner lies `pad` oversampled pixels beyond the box's.
std::vector<uint8_t> Field(const Coverage& coverage, int cellsWide, int cellsHigh, int pad) {
    const int wide = cellsWide * kOversample;
    const int high = cellsHigh * kOversample;
    std::vector<float> padded(static_cast<size_t>(wide) * static_cast<size_t>(high), 0.0f);
    for (int y = coverage.minY; y <= coverage.maxY; ++y) {
        for (int x = coverage.minX; x <= coverage.maxX; ++x) {
            const int px = x - coverage.minX + pad;
            const int py = y - coverage.minY + pad;
            padded[static_cast<size_t>(py * wide + px)] =
                coverage.values[static_cast<size_t>(y * coverage.width + x)];
        }
    }
    const std::vector<float> distance = raster::SignedDistance(padded, wide, high);
    std::vector<uint8_t> field(static_cast<size_t>(cellsWide) * static_cast<size_t>(cellsHigh));
    for (int cy = 0; cy < cellsHigh; ++cy) {
        for (int cx = 0; cx < cellsWide; ++cx) {
            float sum = 0.0f;
            for (int y = 0; y < kOversample; ++y) {
                for (int x = 0; x < kOversample; ++x) {
                    sum += distance[static_cast<size_t>((cy * kOversample + y) * wide +
                                                        cx * kOversample + x)];
                }
            }
            // The first division averages the 16 samples, the second turns oversampled pixels into
            // baked ones: an average of 12 is a distance of 3.
            const float baked = sum / (kOversample * kOversample) / kOversample;
            // Distance 0 maps to the middle, and kSpread either way reaches the ends of the byte:
            // 0 is stored as 128, 3 as 191, and 6 or more as 255.
            const float value = std::clamp(0.5f + baked / (2.0f * kSpread), 0.0f, 1.0f);
            field[static_cast<size_t>(cy * cellsWide + cx)] =
                static_cast<uint8_t>(std::lround(value * 255.0f));
        }
    }
    return field;
}

std::optional<BakedImage> BakeGlyph(TTF_Font* font, uint32_t codepoint) {
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    if (TTF_GlyphMetrics32(font, codepoint, &minX, &maxX, &minY, &maxY, &advance) != 0)
        return std::nullopt;
    BakedImage baked;
    baked.glyph.codepoint = codepoint;
    baked.glyph.advance = static_cast<float>(advance) / kOversample;
    const std::optional<Coverage> coverage = Render(font, codepoint);
    // The advance is already set, so a glyph without an image still moves the text on.
    if (!coverage || coverage->maxX < coverage->minX) return baked;  // a space: no image
    // 6 baked pixels times 4 gives 24 oversampled pixels on each side, room for the field to fade
    // out fully.
    const int pad = static_cast<int>(kSpread) * kOversample;
    const int coveredWide = coverage->maxX - coverage->minX + 1 + 2 * pad;
    const int coveredHigh = coverage->maxY - coverage->minY + 1 + 2 * pad;
    // Rounds up to whole cells: a box 30 pixels wide becomes 78 with its padding, then 20 cells or
    // 80 pixels. The spare pixels fall at the right and bottom, so the left and top offsets stay
    // exact.
    const int cellsWide = (coveredWide + kOversample - 1) / kOversample;
    const int cellsHigh = (coveredHigh + kOversample - 1) / kOversample;
    baked.pixels = Field(*coverage, cellsWide, cellsHigh, pad);
    // The covered box is the outline's box (minX, maxY), give or take an edge pixel.
    baked.glyph.left = static_cast<float>(minX - pad) / kOversample;
    // SDL_ttf measures maxY upwards from the baseline, so padding is added here but subtracted at
    // the left. With maxY 90 the top is (90 + 24) / 4 = 28.5.
    baked.glyph.top = static_cast<float>(maxY + pad) / kOversample;
    baked.glyph.width = static_cast<uint16_t>(cellsWide);
    baked.glyph.height = static_cast<uint16_t>(cellsHigh);
    return baked;
}

// Shelves of glyphs, tallest first, one empty pixel between neighbours.
void Pack(std::vector<BakedImage>& images, raster::GlyphAtlas& atlas) {
    std::vector<BakedImage*> order;
    for (BakedImage& image : images)
        order.push_back(&image);
    // Only pointers are sorted. The images keep their codepoint order, and the glyph list is
    // filled in that order at the end.
    std::sort(order.begin(), order.end(), [](const BakedImage* a, const BakedImage* b) {
        return a->glyph.height > b->glyph.height;
    });
    // Starting at 1 leaves an empty border along the top and left edges as well.
    int x = 1, y = 1, shelf = 0;
    for (BakedImage* image : order) {
        if (image->glyph.width == 0) continue;
        // The extra 1 keeps the right border free: at x = 500 a glyph 11 wide still fits in 512,
        // while one 12 wide starts a new shelf.
        if (x + image->glyph.width + 1 > kAtlasWidth) {
            x = 1;
            y += shelf + 1;
            shelf = 0;
        }
        image->glyph.x = static_cast<uint16_t>(x);
        image->glyph.y = static_cast<uint16_t>(y);
        x += image->glyph.width + 1;
        shelf = std::max(shelf, static_cast<int>(image->glyph.height));
    }
    atlas.atlasWidth = kAtlasWidth;
    atlas.atlasHeight = y + shelf + 1;
    // Zero is also the lowest value of the field, so the gaps continue the outside of the glyphs
    // beside them.
    atlas.pixels.assign(static_cast<size_t>(atlas.atlasWidth) * atlas.atlasHeight, 0);
    for (const BakedImage& image : images) {
        for (int row = 0; row < image.glyph.height; ++row) {
            std::copy_n(
                image.pixels.begin() + row * image.glyph.width, image.glyph.width,
                atlas.pixels.begin() + (image.glyph.y + row) * atlas.atlasWidth + image.glyph.x);
        }
        atlas.glyphs.push_back(image.glyph);
    }
}

}  // namespace

// Opens the font at the oversampled size, bakes every glyph, packs them, then collects kerning. On
// failure the half-built atlas is discarded and only the error text goes back.
std::optional<raster::GlyphAtlas> BakeGlyphAtlas(float pixelSize, std::string& error) {
    const std::span<const unsigned char> bytes = EmbeddedFont();
    const int renderSize = static_cast<int>(std::lround(pixelSize * kOversample));
    // SDL reads the font from these bytes without copying them, so they must outlive the font. The
    // 1 makes SDL_ttf close the stream itself.
    FontHandle font(TTF_OpenFontRW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())),
                                   1, renderSize));
    if (!font) {
        error = std::string("cannot open the embedded font: ") + TTF_GetError();
        return std::nullopt;
    }
    // Hinting can change outlines and metrics, so it is set before either is read.
    TTF_SetFontHinting(font.get(), TTF_HINTING_LIGHT);
    raster::GlyphAtlas atlas;
    atlas.pixelSize = pixelSize;
    atlas.spread = kSpread;
    atlas.ascent = static_cast<float>(TTF_FontAscent(font.get())) / kOversample;
    atlas.lineSkip = static_cast<float>(TTF_FontLineSkip(font.get())) / kOversample;
    atlas.lineHeight = static_cast<float>(TTF_FontHeight(font.get())) / kOversample;
    std::vector<BakedImage> images;
    for (uint32_t codepoint = kFirst; codepoint <= kLast; ++codepoint) {
        std::optional<BakedImage> image = BakeGlyph(font.get(), codepoint);
        if (!image) {
            error = "cannot render glyph " + std::to_string(codepoint) + ": " + TTF_GetError();
            return std::nullopt;
        }
        images.push_back(std::move(*image));
    }
    Pack(images, atlas);
    // Order matters in kerning, so every ordered pair is asked for, 95 x 95 = 9025 in all, and
    // only those with an adjustment are stored.
    for (uint32_t left = kFirst; left <= kLast; ++left) {
        for (uint32_t right = kFirst; right <= kLast; ++right) {
            const int kerning = TTF_GetFontKerningSizeGlyphs32(font.get(), left, right);
            if (kerning != 0)
                atlas.kerning.push_back({left, right, static_cast<float>(kerning) / kOversample});
        }
    }
    return atlas;
}

}  // namespace engine::sdl
