#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "engine/backend/raster/canvas_fit.hpp"
#include "engine/backend/raster/glyph_atlas.hpp"
#include "engine/backend/raster/looks.hpp"
#include "engine/backend/web/js_bridge.hpp"
#include "engine/render/draw_list.hpp"

namespace engine::web {

/// A WebGL texture of the page, deleted with its handle.
class GlTexture {
public:
    GlTexture() = default;
    explicit GlTexture(int id) : id_(id) {}
    GlTexture(GlTexture&& other) noexcept : id_(std::exchange(other.id_, 0)) {}
    GlTexture& operator=(GlTexture&& other) noexcept {
        std::swap(id_, other.id_);
        return *this;
    }
    ~GlTexture() {
        if (id_ != 0) boxfall_texture_delete(id_);
    }
    int Id() const { return id_; }

private:
    int id_ = 0;
};

/// Paints a draw list on the page's canvas as the desktop paints its window: looks drawn by
/// the same rasteriser at their exact pixel size, times their tint; text from the glyph
/// atlas, sharp at any size.
class WebPainter {
public:
    explicit WebPainter(raster::GlyphAtlas atlas);

    /// Draws into the canvas's drawing buffer, the 720 x 1280 canvas placed by `fit`.
    void Paint(const std::vector<DrawItem>& items, const raster::CanvasFit& fit);
    /// Frees the looks that recent frames did not use; once a frame.
    void EndFrame();

private:
    struct CachedLook {
        GlTexture texture;
        uint64_t lastUsed = 0;
    };
    using LookKey = std::tuple<std::string, int, uint32_t, int, int, int>;

    void AddLook(const DrawItem& item, const raster::CanvasFit& fit);
    void AddText(const DrawItem& item, const raster::CanvasFit& fit);
    int LookTexture(const raster::LookRequest& request);

    raster::GlyphAtlas atlas_;
    GlTexture atlasTexture_;
    std::map<LookKey, CachedLook> looks_;
    std::vector<GlQuad> quads_;
    uint64_t frame_ = 0;
};

}  // namespace engine::web
