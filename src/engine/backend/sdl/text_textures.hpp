#pragma once
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <string>
#include <tuple>

#include "engine/backend/sdl/sdl_handles.hpp"
#include "engine/ui/widgets.hpp"

namespace engine::sdl {

/// Text drawn with the embedded font: one font, set to each pixel size in turn (opening the
/// font again for every size would read it again), one white texture per text, size and
/// alignment (the colour is applied when painting), freed when unused for a while.
class TextTextures {
public:
    explicit TextTextures(SDL_Renderer* renderer) : renderer_(renderer) {}

    struct Rendered {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
    };
    /// The text's texture (lines split at '\n'); an empty result when it cannot be drawn.
    Rendered Get(const std::string& text, int pixelSize, TextAlign align);
    void EndFrame();

private:
    TTF_Font* Font(int pixelSize);

    using Key = std::tuple<std::string, int, int>;
    struct Entry {
        TextureHandle texture;
        Rendered rendered;
        uint64_t lastUsed = 0;
    };

    SDL_Renderer* renderer_;
    FontHandle font_;
    int fontSize_ = 0;
    std::map<Key, Entry> texts_;
    uint64_t frame_ = 0;
};

}  // namespace engine::sdl
