#include "engine/backend/sdl/painter.hpp"

#include <algorithm>
#include <cmath>

#include "engine/backend/raster/changed_areas.hpp"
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

bool Visible(const DrawItem& item) {
    return item.color.a != 0 && item.tint.a != 0;
}

SDL_Rect ToSdl(const raster::PixelRect& rect) {
    return {rect.x0, rect.y0, rect.Width(), rect.Height()};
}

raster::PixelRect FromSdl(const SDL_Rect& rect) {
    return {rect.x, rect.y, rect.x + rect.w, rect.y + rect.h};
}

raster::PixelRect CanvasRect(const raster::CanvasFit& fit) {
    return raster::SnapToWindow(fit, 0.0f, 0.0f, kCanvasWidth, kCanvasHeight);
}

}  // namespace

std::optional<Painter::Placed> Painter::Place(const DrawItem& item, const raster::CanvasFit& fit) {
    if (!Visible(item)) return std::nullopt;
    if (item.kind == DrawItem::Kind::Text) {
        if (item.text.empty()) return std::nullopt;
        const float pixels = std::min(item.fontSize * fit.scale, kMaxFontPixels);
        if (!(pixels >= 1.0f)) return std::nullopt;
        const TextTextures::Rendered text = FittedText(item, fit, Round(pixels));
        if (text.texture == nullptr) return std::nullopt;
        const Vec2 anchor = fit.ToWindow({item.x, item.y});
        float left = anchor.x;
        if (item.align == TextAlign::Center) left -= static_cast<float>(text.width) / 2.0f;
        if (item.align == TextAlign::Right) left -= static_cast<float>(text.width);
        return Placed{text.texture,
                      {Round(left), Round(anchor.y - static_cast<float>(text.height) / 2.0f),
                       text.width, text.height},
                      false};
    }
    if (!(item.width > 0.0f) || !(item.height > 0.0f)) return std::nullopt;
    const SDL_Rect target = ToSdl(raster::LookArea(item, fit));
    if (target.w <= 0 || target.h <= 0) return std::nullopt;
    const raster::LookRequest request{item.look,
                                      item.variant,
                                      item.color,
                                      std::min(target.w, kMaxTextureSide),
                                      std::min(target.h, kMaxTextureSide),
                                      fit.scale};
    const LookTextures::Texture look = looks_.Get(request);
    if (look.texture == nullptr) return std::nullopt;
    return Placed{look.texture, target, look.opaque};
}

void Painter::PaintItem(const DrawItem& item, const Placed& placed) {
    if (item.kind == DrawItem::Kind::Text) {
        SDL_SetTextureColorMod(placed.texture, Product(item.color.r, item.tint.r),
                               Product(item.color.g, item.tint.g),
                               Product(item.color.b, item.tint.b));
        SDL_SetTextureAlphaMod(placed.texture, Product(item.color.a, item.tint.a));
    } else {
        SDL_SetTextureColorMod(placed.texture, item.tint.r, item.tint.g, item.tint.b);
        SDL_SetTextureAlphaMod(placed.texture, item.tint.a);
        // An opaque look at full strength is copied, not blended: the background fills the
        // window.
        SDL_SetTextureBlendMode(placed.texture, placed.opaque && item.tint.a == 255
                                                    ? SDL_BLENDMODE_NONE
                                                    : SDL_BLENDMODE_BLEND);
    }
    SDL_RenderCopy(renderer_, placed.texture, nullptr, &placed.target);
}

std::vector<std::optional<Painter::Placed>> Painter::PlaceAll(const std::vector<DrawItem>& items,
                                                              const raster::CanvasFit& fit) {
    std::vector<std::optional<Placed>> placed;
    placed.reserve(items.size());
    for (const DrawItem& item : items)
        placed.push_back(Place(item, fit));
    return placed;
}

void Painter::PaintArea(const std::vector<DrawItem>& items,
                        const std::vector<std::optional<Placed>>& placed, const SDL_Rect& area) {
    SDL_RenderSetClipRect(renderer_, &area);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, kBackdrop.r, kBackdrop.g, kBackdrop.b, kBackdrop.a);
    SDL_RenderFillRect(renderer_, &area);
    for (size_t i = 0; i < items.size(); ++i) {
        if (placed[i] && SDL_HasIntersection(&placed[i]->target, &area))
            PaintItem(items[i], *placed[i]);
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
}

void Painter::Paint(const std::vector<DrawItem>& items, const raster::CanvasFit& fit) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, kBackdrop.r, kBackdrop.g, kBackdrop.b, kBackdrop.a);
    SDL_RenderClear(renderer_);
    PaintArea(items, PlaceAll(items, fit), ToSdl(CanvasRect(fit)));
}

std::vector<SDL_Rect> Painter::PaintChanges(const std::vector<DrawItem>& shown,
                                            const std::vector<DrawItem>& items,
                                            const raster::CanvasFit& fit) {
    raster::ChangedAreas changed;
    raster::ForEachChangedItem(shown, items, [&](const DrawItem& item) {
        if (const std::optional<Placed> placed = Place(item, fit))
            changed.Add(FromSdl(placed->target));
    });
    std::vector<SDL_Rect> painted;
    const std::vector<raster::PixelRect> areas = changed.Within(CanvasRect(fit));
    if (areas.empty()) return painted;
    const std::vector<std::optional<Placed>> placed = PlaceAll(items, fit);
    for (const raster::PixelRect& area : areas) {
        painted.push_back(ToSdl(area));
        PaintArea(items, placed, painted.back());
    }
    return painted;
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
