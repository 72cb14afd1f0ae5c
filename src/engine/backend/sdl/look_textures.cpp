#include "engine/backend/sdl/look_textures.hpp"

#include <cmath>
#include <utility>

namespace engine::sdl {

namespace {

// Textures unused for this many frames are freed.
constexpr uint64_t kKeepFrames = 120;

uint32_t Packed(Color color) {
    return static_cast<uint32_t>(color.r) << 24 | static_cast<uint32_t>(color.g) << 16 |
           static_cast<uint32_t>(color.b) << 8 | color.a;
}

}  // namespace

TextureHandle MakeTexture(SDL_Renderer* renderer, int width, int height, std::vector<uint8_t> rgba,
                          Uint32 format) {
    TextureHandle texture(
        SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STATIC, width, height));
    if (!texture) return texture;
    for (size_t i = 0; i + 3 < rgba.size(); i += 4)
        std::swap(rgba[i], rgba[i + 2]);
    if (SDL_UpdateTexture(texture.get(), nullptr, rgba.data(), width * 4) != 0) return {};
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    // Drawn one to one this changes nothing; stretched (the background) it stays smooth.
    SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
    return texture;
}

LookTextures::Texture LookTextures::Get(const raster::LookRequest& request) {
    Key key{std::string(request.look),
            request.variant,
            Packed(request.color),
            request.width,
            request.height,
            static_cast<int>(std::lround(request.scale * 1000.0f))};
    auto found = textures_.find(key);
    if (found == textures_.end()) {
        const raster::LookRequest drawn = raster::SizeToDraw(request);
        std::vector<uint8_t> rgba = raster::RasterizeLookRgba8(drawn);
        bool opaque = true;
        for (size_t i = 3; i < rgba.size() && opaque; i += 4)
            opaque = rgba[i] == 255;
        TextureHandle texture = MakeTexture(renderer_, drawn.width, drawn.height, std::move(rgba),
                                            opaque ? opaqueFormat_ : kLookFormat);
        if (!texture) return {};
        found = textures_.emplace(std::move(key), Entry{std::move(texture), opaque, frame_}).first;
    }
    found->second.lastUsed = frame_;
    return {found->second.texture.get(), found->second.opaque};
}

void LookTextures::EndFrame() {
    ++frame_;
    if (frame_ % kKeepFrames != 0) return;
    std::erase_if(textures_,
                  [&](const auto& entry) { return entry.second.lastUsed + kKeepFrames < frame_; });
}

}  // namespace engine::sdl
