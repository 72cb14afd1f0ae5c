/*
 * Draws a list of items in order, so later ones cover earlier ones. Each item becomes a cached
 * texture, from looks_ or texts_, copied to a window rectangle worked out from the canvas fit.
 * EndFrame then lets both caches age their entries.
 */
#include "engine/backend/sdl/painter.hpp"

#include <algorithm>
#include <cmath>

#include "engine/backend/raster/text_layout.hpp"

namespace engine::sdl {

namespace {

// Looks are drawn at their exact pixel size up to this side; larger items are stretched.
constexpr int kMaxTextureSide = 4096;
constexpr float kMaxFontPixels = 400.0f;

int Round(float value) {
    return static_cast<int>(std::lround(value));
}

// Multiplies two channels as fractions of 255 with rounding, so 255 leaves the other value
// unchanged and 128 with 128 gives 64.
uint8_t Product(uint8_t a, uint8_t b) {
    return static_cast<uint8_t>((a * b + 127) / 255);
}

}  // namespace

void Painter::Paint(const std::vector<DrawItem>& items, const raster::CanvasFit& fit) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, kBackdrop.r, kBackdrop.g, kBackdrop.b, kBackdrop.a);
    // Clears the whole window, so the bars around the canvas get the backdrop too.
    SDL_RenderClear(renderer_);
    const raster::PixelRect area =
        raster::SnapToWindow(fit, 0.0f, 0.0f, kCanvasWidth, kCanvasHeight);
    const SDL_Rect canvas{area.x0, area.y0, area.Width(), area.Height()};
    // From here on, items reaching past the canvas are cut at its edge and stay out of the bars.
    SDL_RenderSetClipRect(renderer_, &canvas);
    for (const DrawItem& item : items) {
        if (item.color.a == 0 || item.tint.a == 0) continue;
        if (item.kind == DrawItem::Kind::Text) {
            PaintText(item, fit);
        } else {
            PaintLook(item, fit);
        }
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
}

void Painter::PaintLook(const DrawItem& item, const raster::CanvasFit& fit) {
    // Written as a negated comparison so that NaN is rejected along with zero and negative sizes.
    if (!(item.width > 0.0f) || !(item.height > 0.0f)) return;
    const raster::PixelRect area = raster::LookArea(item, fit);
    const SDL_Rect target{area.x0, area.y0, area.Width(), area.Height()};
    if (target.w <= 0 || target.h <= 0) return;
    // A side of 5000 pixels is requested at 4096 and stretched by the copy below, as the target
    // keeps its full size.
    const raster::LookRequest request{item.look,
                                      item.variant,
                                      item.color,
                                      std::min(target.w, kMaxTextureSide),
                                      std::min(target.h, kMaxTextureSide),
                                      fit.scale};
    SDL_Texture* texture = looks_.Get(request);
    if (texture == nullptr) return;
    // The tint stays on the shared texture after the copy, so it is set anew for each item. It is
    // not in the look request, so changing it needs no new texture.
    SDL_SetTextureColorMod(texture, item.tint.r, item.tint.g, item.tint.b);
    SDL_SetTextureAlphaMod(texture, item.tint.a);
    SDL_RenderCopy(renderer_, texture, nullptr, &target);
}

void Painter::PaintText(const DrawItem& item, const raster::CanvasFit& fit) {
    if (item.text.empty()) return;
    const float pixels = std::min(item.fontSize * fit.scale, kMaxFontPixels);
    if (!(pixels >= 1.0f)) return;
    const TextTextures::Rendered text = FittedText(item, fit, Round(pixels));
    if (text.texture == nullptr) return;
    const Vec2 anchor = fit.ToWindow({item.x, item.y});
    float left = anchor.x;
    // The item's x is the left edge, centre or right edge of the text depending on its alignment;
    // its y is always the vertical middle.
    if (item.align == TextAlign::Center) left -= static_cast<float>(text.width) / 2.0f;
    if (item.align == TextAlign::Right) left -= static_cast<float>(text.width);
    const SDL_Rect target{Round(left), Round(anchor.y - static_cast<float>(text.height) / 2.0f),
                          text.width, text.height};
    // The text cache is not given a colour, so the item's colour and tint are multiplied and
    // applied here.
    SDL_SetTextureColorMod(text.texture, Product(item.color.r, item.tint.r),
                           Product(item.color.g, item.tint.g), Product(item.color.b, item.tint.b));
    SDL_SetTextureAlphaMod(text.texture, Product(item.color.a, item.tint.a));
    SDL_RenderCopy(renderer_, text.texture, nullptr, &target);
}

// Shrinks text wider than the item, measuring again after each step because glyph widths do not
// scale exactly with the font size. It stops after three tries or at size 1, and an item width of
// 0 sets no limit.
TextTextures::Rendered Painter::FittedText(const DrawItem& item, const raster::CanvasFit& fit,
                                           int pixels) {
    TextTextures::Rendered text = texts_.Get(item.text, pixels, item.align);
    const float widest = item.width * fit.scale;
    for (int tries = 0;
         tries < 3 && widest > 0.0f && static_cast<float>(text.width) > widest && pixels > 1;
         ++tries) {
        pixels = raster::ShrunkPixelSize(pixels, static_cast<float>(text.width), widest);
        text = texts_.Get(item.text, pixels, item.align);
    }
    return text;
}

void Painter::EndFrame() {
    looks_.EndFrame();
    texts_.EndFrame();
}

}  // namespace engine::sdl
