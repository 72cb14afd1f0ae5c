#include "engine/backend/sdl/painter.hpp"

#include <algorithm>
#include <cmath>

#include "engine/backend/raster/text_layout.hpp"

namespace engine::sdl {

namespace {

// Looks are drawn at their exact pixel size up to this side; larger items are stretched.
constexpr int kMaxTextureSide = 4096;
constexpr float kMaxFontPixels = 400.0f;
// More separate changed areas than this are painted as the one rectangle around them.
constexpr size_t kMaxAreas = 8;

int Round(float value) {
    return static_cast<int>(std::lround(value));
}

uint8_t Product(uint8_t a, uint8_t b) {
    return static_cast<uint8_t>((a * b + 127) / 255);
}

bool Visible(const DrawItem& item) {
    return item.color.a != 0 && item.tint.a != 0;
}

SDL_Rect ToSdl(const raster::PixelRect& rect) {
    return {rect.x0, rect.y0, rect.Width(), rect.Height()};
}

SDL_Rect CanvasRect(const raster::CanvasFit& fit) {
    return ToSdl(raster::SnapToWindow(fit, 0.0f, 0.0f, kCanvasWidth, kCanvasHeight));
}

// Touching or overlapping rectangles.
bool Meet(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x <= b.x + b.w && b.x <= a.x + a.w && a.y <= b.y + b.h && b.y <= a.y + a.h;
}

// Adds `rect` to the areas, joining it with every area it meets.
void AddArea(std::vector<SDL_Rect>& areas, SDL_Rect rect) {
    for (bool joined = true; joined;) {
        joined = false;
        for (auto it = areas.begin(); it != areas.end(); ++it) {
            if (!Meet(*it, rect)) continue;
            SDL_UnionRect(&*it, &rect, &rect);
            areas.erase(it);
            joined = true;
            break;
        }
    }
    areas.push_back(rect);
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
    PaintArea(items, PlaceAll(items, fit), CanvasRect(fit));
}

std::vector<SDL_Rect> Painter::PaintChanges(const std::vector<DrawItem>& shown,
                                            const std::vector<DrawItem>& items,
                                            const raster::CanvasFit& fit) {
    // The changed items: position by position when the lists are as long (pooled objects
    // change in place), else everything between the common start and the common end.
    size_t first = 0;
    size_t lastShown = shown.size();
    size_t lastItem = items.size();
    if (shown.size() != items.size()) {
        while (first < shown.size() && first < items.size() && shown[first] == items[first])
            ++first;
        while (lastShown > first && lastItem > first &&
               shown[lastShown - 1] == items[lastItem - 1]) {
            --lastShown;
            --lastItem;
        }
    }
    std::vector<SDL_Rect> areas;
    const auto add = [&](const DrawItem& item) {
        if (const std::optional<Placed> placed = Place(item, fit)) AddArea(areas, placed->target);
    };
    if (shown.size() == items.size()) {
        for (size_t i = 0; i < items.size(); ++i) {
            if (shown[i] == items[i]) continue;
            add(shown[i]);
            add(items[i]);
        }
    } else {
        for (size_t i = first; i < lastShown; ++i)
            add(shown[i]);
        for (size_t i = first; i < lastItem; ++i)
            add(items[i]);
    }
    if (areas.size() > kMaxAreas) {
        SDL_Rect all = areas.front();
        for (const SDL_Rect& area : areas)
            SDL_UnionRect(&all, &area, &all);
        areas = {all};
    }
    const SDL_Rect canvas = CanvasRect(fit);
    std::vector<SDL_Rect> painted;
    if (areas.empty()) return painted;
    const std::vector<std::optional<Placed>> placed = PlaceAll(items, fit);
    for (const SDL_Rect& area : areas) {
        SDL_Rect clipped;
        if (!SDL_IntersectRect(&area, &canvas, &clipped)) continue;
        PaintArea(items, placed, clipped);
        painted.push_back(clipped);
    }
    return painted;
}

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
