#pragma once
#include <SDL.h>

#include <cstdint>
#include <map>
#include <string>
#include <tuple>

#include "engine/backend/raster/looks.hpp"
#include "engine/backend/sdl/sdl_handles.hpp"

namespace engine::sdl {

/// Textures of looks, drawn once per look, variant, colour and pixel size and reused while
/// they are painted; ones left unused for a while are freed (a resized window leaves many).
class LookTextures {
public:
    explicit LookTextures(SDL_Renderer* renderer) : renderer_(renderer) {}

    /// The texture for the request; null when it cannot be made.
    SDL_Texture* Get(const raster::LookRequest& request);
    void EndFrame();
    size_t Size() const { return textures_.size(); }

private:
    using Key = std::tuple<std::string, int, uint32_t, int, int, int>;
    struct Entry {
        TextureHandle texture;
        uint64_t lastUsed = 0;
    };

    SDL_Renderer* renderer_;
    std::map<Key, Entry> textures_;
    uint64_t frame_ = 0;
};

/// Uploads straight-alpha RGBA bytes as a blended texture; null on failure.
TextureHandle MakeTexture(SDL_Renderer* renderer, const raster::Pixmap& pixmap);

}  // namespace engine::sdl
