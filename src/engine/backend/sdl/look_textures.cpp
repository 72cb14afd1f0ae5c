/*
 * Keeps one texture per distinct look request, rasterising and uploading it on first use and
 * handing out the stored one afterwards. EndFrame advances the frame count by which unused entries
 * are found, so it has to be called once per painted frame.
 */
#include "engine/backend/sdl/look_textures.hpp"

#include <cmath>

namespace engine::sdl {

namespace {

// Textures unused for this many frames are freed.
constexpr uint64_t kKeepFrames = 120;

// One byte per channel, red highest: (255, 128, 0, 255) packs to 0xFF8000FF.
uint32_t Packed(Color color) {
    return static_cast<uint32_t>(color.r) << 24 | static_cast<uint32_t>(color.g) << 16 |
           static_cast<uint32_t>(color.b) << 8 | color.a;
}

}  // namespace

TextureHandle MakeTexture(SDL_Renderer* renderer, const raster::Pixmap& pixmap) {
    TextureHandle texture(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32,
                                            SDL_TEXTUREACCESS_STATIC, pixmap.Width(),
                                            pixmap.Height()));
    if (!texture) return texture;
    const std::vector<uint8_t> bytes = pixmap.ToRgba8();
    if (SDL_UpdateTexture(texture.get(), nullptr, bytes.data(), pixmap.Width() * 4) != 0) return {};
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    // Drawn one to one this changes nothing; stretched (the background) it stays smooth.
    SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
    return texture;
}

// The scale enters the key in thousandths, 1.5 as 1500, so tiny float differences share a texture.
// A failure is not stored, so the next request tries again. The cache owns the result.
SDL_Texture* LookTextures::Get(const raster::LookRequest& request) {
    Key key{std::string(request.look),
            request.variant,
            Packed(request.color),
            request.width,
            request.height,
            static_cast<int>(std::lround(request.scale * 1000.0f))};
    auto found = textures_.find(key);
    if (found == textures_.end()) {
        TextureHandle texture = MakeTexture(renderer_, raster::RasterizeLook(request));
        if (!texture) return nullptr;
        found = textures_.emplace(std::move(key), Entry{std::move(texture), frame_}).first;
    }
    found->second.lastUsed = frame_;
    return found->second.texture.get();
}

// Sweeps only every 120th frame: a texture last used in frame 100 survives the sweep at 120 and
// goes at 240.
void LookTextures::EndFrame() {
    ++frame_;
    if (frame_ % kKeepFrames != 0) return;
    std::erase_if(textures_,
                  [&](const auto& entry) { return entry.second.lastUsed + kKeepFrames < frame_; });
}

}  // namespace engine::sdl
