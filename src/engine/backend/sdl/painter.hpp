#pragma once
#include <SDL.h>

#include <optional>
#include <vector>

#include "engine/backend/raster/canvas_fit.hpp"
#include "engine/backend/sdl/look_textures.hpp"
#include "engine/backend/sdl/text_textures.hpp"
#include "engine/render/draw_list.hpp"

namespace engine::sdl {

inline constexpr Color kBackdrop = raster::kBackdrop;

/// Paints a draw list into the renderer's current target with the canvas placed by `fit`:
/// sprites and images by their look, times their tint; text with the embedded font.
class Painter {
public:
    /// `opaqueFormat`: the pixel format for looks without transparency (the window's own,
    /// where that lets them be copied without conversion).
    Painter(SDL_Renderer* renderer, Uint32 opaqueFormat)
        : renderer_(renderer), looks_(renderer, opaqueFormat), texts_(renderer) {}

    /// Paints the whole window.
    void Paint(const std::vector<DrawItem>& items, const raster::CanvasFit& fit);
    /// Paints only where `items` differ from `shown`, the list the target holds, painted at
    /// the same fit; returns the window rectangles it painted (none when nothing changed).
    std::vector<SDL_Rect> PaintChanges(const std::vector<DrawItem>& shown,
                                       const std::vector<DrawItem>& items,
                                       const raster::CanvasFit& fit);
    /// Frees what recent frames did not use; once a frame, after presenting.
    void EndFrame();

private:
    struct Placed {
        SDL_Texture* texture = nullptr;
        SDL_Rect target{};
        bool opaque = false;
    };
    /// Where and with which texture an item is drawn; none for an item that draws nothing.
    std::optional<Placed> Place(const DrawItem& item, const raster::CanvasFit& fit);
    void PaintItem(const DrawItem& item, const Placed& placed);
    /// The backdrop, then every item that reaches into `area` (placed as `placed` says),
    /// clipped to it.
    void PaintArea(const std::vector<DrawItem>& items,
                   const std::vector<std::optional<Placed>>& placed, const SDL_Rect& area);
    std::vector<std::optional<Placed>> PlaceAll(const std::vector<DrawItem>& items,
                                                const raster::CanvasFit& fit);
    /// The text rendered at `pixels`, or smaller so that it fits the item's width.
    TextTextures::Rendered FittedText(const DrawItem& item, const raster::CanvasFit& fit,
                                      int pixels);

    SDL_Renderer* renderer_;
    LookTextures looks_;
    TextTextures texts_;
};

}  // namespace engine::sdl
