#pragma once
#include <SDL.h>

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "engine/backend/raster/looks.hpp"
#include "engine/backend/sdl/sdl_handles.hpp"

namespace engine::sdl {

/// Textures of looks, drawn once per look, variant, colour and pixel size and reused while
/// they are painted; ones left unused for a while are freed (a resized window leaves many).
class LookTextures {
public:
    /// `opaqueFormat`: the texture format of looks without transparency.
    LookTextures(SDL_Renderer* renderer, Uint32 opaqueFormat)
        : renderer_(renderer), opaqueFormat_(opaqueFormat) {}

    struct Texture {
        SDL_Texture* texture = nullptr;  ///< null when it cannot be made
        bool opaque = false;             ///< every pixel covers what is behind it
    };
    Texture Get(const raster::LookRequest& request);
    void EndFrame();
    size_t Size() const { return textures_.size(); }

private:
    using Key = std::tuple<std::string, int, uint32_t, int, int, int>;
    struct Entry {
        TextureHandle texture;
        bool opaque = false;
        uint64_t lastUsed = 0;
    };

    SDL_Renderer* renderer_;
    Uint32 opaqueFormat_;
    std::map<Key, Entry> textures_;
    uint64_t frame_ = 0;
};

/// The texture format whose bytes are B, G, R, A in memory (ARGB8888 on little-endian
/// machines); `format` may instead be a format of the same bytes with the alpha unused.
inline constexpr Uint32 kLookFormat = SDL_PIXELFORMAT_BGRA32;

/// Uploads straight-alpha RGBA bytes of `width` x `height` as a blended texture of `format`
/// (kLookFormat, or its alpha-less twin for an opaque look); null on failure.
TextureHandle MakeTexture(SDL_Renderer* renderer, int width, int height, std::vector<uint8_t> rgba,
                          Uint32 format = kLookFormat);

}  // namespace engine::sdl
