#pragma once
#include <SDL.h>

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
    explicit Painter(SDL_Renderer* renderer)
        : renderer_(renderer), looks_(renderer), texts_(renderer) {}

    void Paint(const std::vector<DrawItem>& items, const raster::CanvasFit& fit);
    /// Frees what recent frames did not use; once a frame, after presenting.
    void EndFrame();

private:
    void PaintLook(const DrawItem& item, const raster::CanvasFit& fit);
    void PaintText(const DrawItem& item, const raster::CanvasFit& fit);
    /// The text rendered at `pixels`, or smaller so that it fits the item's width.
    TextTextures::Rendered FittedText(const DrawItem& item, const raster::CanvasFit& fit,
                                      int pixels);

    SDL_Renderer* renderer_;
    LookTextures looks_;
    TextTextures texts_;
};

}  // namespace engine::sdl
