#include "engine/backend/web/web_painter.hpp"

#include <algorithm>
#include <cmath>

#include "engine/backend/raster/changed_areas.hpp"
#include "engine/backend/raster/text_layout.hpp"

namespace engine::web {

namespace {

constexpr int kMaxTextureSide = 4096;
constexpr float kMaxFontPixels = 400.0f;
constexpr uint64_t kKeepFrames = 120;
constexpr int kLookProgram = 0;
constexpr int kTextProgram = 1;

int Round(float value) {
    return static_cast<int>(std::lround(value));
}

uint32_t Packed(Color color) {
    return static_cast<uint32_t>(color.r) << 24 | static_cast<uint32_t>(color.g) << 16 |
           static_cast<uint32_t>(color.b) << 8 | color.a;
}

float Unit(uint8_t channel) {
    return static_cast<float>(channel) / 255.0f;
}

// The texture coordinates cover the whole texture and the edge is 0, which suits looks as they
// are; AddText overwrites these for each glyph.
GlQuad Quad(int texture, int program, float x0, float y0, float x1, float y1, Color color) {
    return {static_cast<float>(texture),
            static_cast<float>(program),
            x0,
            y0,
            x1,
            y1,
            0.0f,
            0.0f,
            1.0f,
            1.0f,
            Unit(color.r),
            Unit(color.g),
            Unit(color.b),
            Unit(color.a),
            0.0f};
}

// The whole window pixels a quad reaches into.
raster::PixelRect Bounds(const GlQuad& quad) {
    return {static_cast<int>(std::floor(quad.x0)), static_cast<int>(std::floor(quad.y0)),
            static_cast<int>(std::ceil(quad.x1)), static_cast<int>(std::ceil(quad.y1))};
}

// Multiplies two colours channel by channel, with 255 standing for one. The added 127 rounds to
// nearest: 128 times 255 gives 32767 / 255 = 128, so a white tint leaves a colour unchanged.
Color Product(Color a, Color b) {
    auto mix = [](uint8_t x, uint8_t y) { return static_cast<uint8_t>((x * y + 127) / 255); };
    return {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), mix(a.a, b.a)};
}

}  // namespace

WebPainter::WebPainter(raster::GlyphAtlas atlas) : atlas_(std::move(atlas)) {
    if (!atlas_.pixels.empty()) {
        atlasTexture_ = GlTexture(
            boxfall_texture_create(atlas_.pixels.data(), atlas_.atlasWidth, atlas_.atlasHeight, 1));
    }
}

void WebPainter::Paint(const std::vector<DrawItem>& items, const raster::CanvasFit& fit,
                       bool whole) {
    const raster::PixelRect canvas =
        raster::SnapToWindow(fit, 0.0f, 0.0f, kCanvasWidth, kCanvasHeight);
    whole = whole || paintedFit_ != fit;
    const std::vector<raster::PixelRect> areas =
        whole ? std::vector<raster::PixelRect>{canvas} : ChangedAreas(items, fit, canvas);
    quads_.clear();
    for (const DrawItem& item : items)
        AddItem(item, fit, quads_);
    for (const raster::PixelRect& area : areas)
        Draw(area, whole);
    painted_ = items;
    paintedFit_ = fit;
}

std::vector<raster::PixelRect> WebPainter::ChangedAreas(const std::vector<DrawItem>& items,
                                                        const raster::CanvasFit& fit,
                                                        const raster::PixelRect& canvas) {
    raster::ChangedAreas changed;
    std::vector<GlQuad> quads;
    raster::ForEachChangedItem(painted_, items, [&](const DrawItem& item) {
        quads.clear();
        AddItem(item, fit, quads);
        for (const GlQuad& quad : quads)
            changed.Add(Bounds(quad));
    });
    return changed.Within(canvas);
}

void WebPainter::Draw(const raster::PixelRect& area, bool clearAll) {
    picked_.clear();
    for (const GlQuad& quad : quads_) {
        if (raster::Overlap(Bounds(quad), area)) picked_.push_back(quad);
    }
    const int32_t clip[4] = {area.x0, area.y0, area.Width(), area.Height()};
    const float backdrop[4] = {Unit(raster::kBackdrop.r), Unit(raster::kBackdrop.g),
                               Unit(raster::kBackdrop.b), 1.0f};
    boxfall_gl_draw(picked_.data(), static_cast<int>(picked_.size()), clip, backdrop,
                    clearAll ? 1 : 0);
}

void WebPainter::AddItem(const DrawItem& item, const raster::CanvasFit& fit,
                         std::vector<GlQuad>& out) {
    if (item.color.a == 0 || item.tint.a == 0) return;
    if (item.kind == DrawItem::Kind::Text) {
        AddText(item, fit, out);
    } else {
        AddLook(item, fit, out);
    }
}

void WebPainter::AddLook(const DrawItem& item, const raster::CanvasFit& fit,
                         std::vector<GlQuad>& out) {
    if (!(item.width > 0.0f) || !(item.height > 0.0f)) return;
    const float outset = raster::LookOutset(item.look);
    const Vec2 a =
        fit.ToWindow({item.x - item.width / 2.0f - outset, item.y - item.height / 2.0f - outset});
    const Vec2 b =
        fit.ToWindow({item.x + item.width / 2.0f + outset, item.y + item.height / 2.0f + outset});
    // Snapped edges: boxes side by side share an edge, with no seam and no overlap.
    const int x0 = Round(a.x), y0 = Round(a.y), x1 = Round(b.x), y1 = Round(b.y);
    if (x1 <= x0 || y1 <= y0) return;
    // A look without edges is drawn small and enlarged as it is shown, by the GPU's filter
    // rather than on the CPU: the background would be two million pixels at a phone's ratio.
    const int texture = LookTexture(
        raster::SizeToDraw({item.look, item.variant, item.color, std::min(x1 - x0, kMaxTextureSide),
                            std::min(y1 - y0, kMaxTextureSide), fit.scale}));
    if (texture == 0) return;
    out.push_back(Quad(texture, kLookProgram, static_cast<float>(x0), static_cast<float>(y0),
                       static_cast<float>(x1), static_cast<float>(y1), item.tint));
}

void WebPainter::AddText(const DrawItem& item, const raster::CanvasFit& fit,
                         std::vector<GlQuad>& out) {
    if (item.text.empty() || atlasTexture_.Id() == 0) return;
    const float pixels = std::min(item.fontSize * fit.scale, kMaxFontPixels);
    if (!(pixels >= 1.0f)) return;
    // Whole pixel sizes, as the desktop's font sizes are; smaller for a text wider than the
    // item allows.
    int size = Round(pixels);
    raster::TextLayout layout =
        raster::LayOutText(atlas_, item.text, static_cast<float>(size), item.align);
    const float widest = item.width * fit.scale;
    for (int tries = 0; tries < 3 && widest > 0.0f && layout.width > widest && size > 1; ++tries) {
        size = raster::ShrunkPixelSize(size, layout.width, widest);
        layout = raster::LayOutText(atlas_, item.text, static_cast<float>(size), item.align);
    }
    const Vec2 anchor = fit.ToWindow({item.x, item.y});
    float left = anchor.x;
    if (item.align == TextAlign::Center) left -= layout.width / 2.0f;
    if (item.align == TextAlign::Right) left -= layout.width;
    const auto boxLeft = static_cast<float>(Round(left));
    const auto boxTop = static_cast<float>(Round(anchor.y - layout.height / 2.0f));
    const Color color = Product(item.color, item.tint);
    // The field changes by 0.5 over `spread` baked pixels: smooth over about one screen pixel.
    const float screenPerBaked = static_cast<float>(size) / atlas_.pixelSize;
    const float edge = 0.7f * 0.5f / (atlas_.spread * screenPerBaked);
    const auto atlasWidth = static_cast<float>(atlas_.atlasWidth);
    const auto atlasHeight = static_cast<float>(atlas_.atlasHeight);
    for (const raster::PlacedGlyph& placed : layout.glyphs) {
        GlQuad quad =
            Quad(atlasTexture_.Id(), kTextProgram, boxLeft + placed.x, boxTop + placed.y,
                 boxLeft + placed.x + placed.width, boxTop + placed.y + placed.height, color);
        quad.u0 = static_cast<float>(placed.glyph->x) / atlasWidth;
        quad.v0 = static_cast<float>(placed.glyph->y) / atlasHeight;
        quad.u1 = static_cast<float>(placed.glyph->x + placed.glyph->width) / atlasWidth;
        quad.v1 = static_cast<float>(placed.glyph->y + placed.glyph->height) / atlasHeight;
        quad.edge = edge;
        out.push_back(quad);
    }
}

int WebPainter::LookTexture(const raster::LookRequest& request) {
    LookKey key{std::string(request.look),
                request.variant,
                Packed(request.color),
                request.width,
                request.height,
                Round(request.scale * 1000.0f)};
    auto found = looks_.find(key);
    if (found == looks_.end()) {
        const std::vector<uint8_t> bytes = raster::RasterizeLookRgba8(request);
        GlTexture texture(boxfall_texture_create(bytes.data(), request.width, request.height, 4));
        found = looks_.emplace(std::move(key), CachedLook{std::move(texture), frame_}).first;
    }
    found->second.lastUsed = frame_;
    return found->second.texture.Id();
}

void WebPainter::EndFrame() {
    ++frame_;
    if (frame_ % kKeepFrames != 0) return;
    // The sweep runs when the counter reaches a multiple of 120. At 240 a look last used at 119
    // goes and one used at 120 stays. Erasing an entry also deletes its texture through the
    // handle's destructor.
    std::erase_if(looks_,
                  [&](const auto& entry) { return entry.second.lastUsed + kKeepFrames < frame_; });
}

}  // namespace engine::web
