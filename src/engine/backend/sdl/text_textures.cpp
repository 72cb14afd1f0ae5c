/*
 * Turns strings into white textures and caches them by text, pixel size and alignment. Get renders
 * on a miss through the one shared font and stamps the entry with the current frame on every
 * successful call. EndFrame advances that frame count and now and then drops stale entries, so a
 * returned texture is borrowed and should be fetched again each frame.
 */
#include "engine/backend/sdl/text_textures.hpp"

#include "engine/backend/sdl/embedded_font.hpp"

namespace engine::sdl {

namespace {

constexpr uint64_t kKeepFrames = 120;

int WrappedAlign(TextAlign align) {
    switch (align) {
        case TextAlign::Left:
            return TTF_WRAPPED_ALIGN_LEFT;
        case TextAlign::Right:
            return TTF_WRAPPED_ALIGN_RIGHT;
        case TextAlign::Center:
            break;
    }
    return TTF_WRAPPED_ALIGN_CENTER;
}

}  // namespace

TTF_Font* TextTextures::Font(int pixelSize) {
    if (font_) {
        // If the size cannot be set, fontSize_ keeps its old value and the next call tries again.
        if (pixelSize != fontSize_ && TTF_SetFontSize(font_.get(), pixelSize) != 0) return nullptr;
        fontSize_ = pixelSize;
        return font_.get();
    }
    const std::span<const unsigned char> bytes = EmbeddedFont();
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The font takes the memory stream and closes it with itself.
    font_.reset(TTF_OpenFontRW(source, 1, pixelSize));
    if (!font_) return nullptr;
    TTF_SetFontHinting(font_.get(), TTF_HINTING_LIGHT);
    fontSize_ = pixelSize;
    return font_.get();
}

TextTextures::Rendered TextTextures::Get(const std::string& text, int pixelSize, TextAlign align) {
    Key key{text, pixelSize, static_cast<int>(align)};
    auto found = texts_.find(key);
    if (found == texts_.end()) {
        TTF_Font* font = Font(pixelSize);
        if (font == nullptr) return {};
        TTF_SetFontWrappedAlign(font, WrappedAlign(align));
        constexpr SDL_Color kWhite{255, 255, 255, 255};
        // A wrap width of 0 breaks lines at newlines only.
        SurfaceHandle surface(TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), kWhite, 0));
        if (!surface) return {};
        TextureHandle texture(SDL_CreateTextureFromSurface(renderer_, surface.get()));
        if (!texture) return {};
        SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
        // The raw pointer is copied out before the handle moves into the map; the move leaves the
        // texture where it is.
        const Rendered rendered{texture.get(), surface->w, surface->h};
        found = texts_.emplace(std::move(key), Entry{std::move(texture), rendered, frame_}).first;
    }
    found->second.lastUsed = frame_;
    return found->second.rendered;
}

void TextTextures::EndFrame() {
    ++frame_;
    // Sweeps run every 120 frames. At frame 240 an entry last used at 119 goes (239 < 240), while
    // one used at 120 stays until the sweep at 360.
    if (frame_ % kKeepFrames != 0) return;
    std::erase_if(texts_,
                  [&](const auto& entry) { return entry.second.lastUsed + kKeepFrames < frame_; });
}

}  // namespace engine::sdl
