#pragma once
#include <cstdint>
#include <map>
#include <optional>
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

    /// Draws into the canvas's drawing buffer, the 720 x 1280 canvas placed by `fit`: all of it
    /// when `whole`, else only where `items` differ from what it painted last (the buffer
    /// keeps the rest).
    void Paint(const std::vector<DrawItem>& items, const raster::CanvasFit& fit, bool whole);
    /// Frees the looks that recent frames did not use; once a frame.
    void EndFrame();

private:
    struct CachedLook {
        GlTexture texture;
        uint64_t lastUsed = 0;
    };
    using LookKey = std::tuple<std::string, int, uint32_t, int, int, int>;

    /// The quads that draw `item`, added to `out`.
    void AddItem(const DrawItem& item, const raster::CanvasFit& fit, std::vector<GlQuad>& out);
    void AddLook(const DrawItem& item, const raster::CanvasFit& fit, std::vector<GlQuad>& out);
    void AddText(const DrawItem& item, const raster::CanvasFit& fit, std::vector<GlQuad>& out);
    /// The window areas where `items` differ from the list painted last, inside `canvas`.
    std::vector<raster::PixelRect> ChangedAreas(const std::vector<DrawItem>& items,
                                                const raster::CanvasFit& fit,
                                                const raster::PixelRect& canvas);
    /// Clears `area` to the backdrop (all of the buffer when `clearAll`) and draws the quads
    /// that reach into it, clipped to it.
    void Draw(const raster::PixelRect& area, bool clearAll);
    int LookTexture(const raster::LookRequest& request);

    raster::GlyphAtlas atlas_;
    GlTexture atlasTexture_;
    std::map<LookKey, CachedLook> looks_;
    std::vector<GlQuad> quads_;
    std::vector<GlQuad> picked_;
    std::vector<DrawItem> painted_;
    std::optional<raster::CanvasFit> paintedFit_;  ///< none until the first paint
    uint64_t frame_ = 0;
};

}  // namespace engine::web
