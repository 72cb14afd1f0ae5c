#include "engine/backend/sdl/sdl_window.hpp"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "engine/backend/raster/looks.hpp"
#include "engine/backend/sdl/painter.hpp"
#include "engine/backend/sdl/png_file.hpp"
#include "engine/backend/sdl/renderer_choice.hpp"
#include "engine/platform/log.hpp"

namespace engine {

namespace {

constexpr int kFallbackWidth = 540;
constexpr int kFallbackHeight = 960;
constexpr int kMinimumWidth = 270;
constexpr int kMinimumHeight = 480;

// A 9:16 window 85% as tall as the display's usable area, narrower if the display is.
void DefaultSize(int& width, int& height) {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) {
        width = kFallbackWidth;
        height = kFallbackHeight;
        return;
    }
    float h = 0.85f * static_cast<float>(usable.h);
    h = std::min(h, 0.9f * static_cast<float>(usable.w) * kCanvasHeight / kCanvasWidth);
    height = std::max(static_cast<int>(h), kMinimumHeight);
    width = std::max(
        static_cast<int>(std::lround(static_cast<float>(height) * kCanvasWidth / kCanvasHeight)),
        kMinimumWidth);
}

// Sets a variable of the environment for as long as it lives, then puts back what was there.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value) : name_(name) {
        const char* old = std::getenv(name);
        if (old != nullptr) old_ = old;
        setenv(name, value, 1);
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
    ~ScopedEnvironment() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

void SetIcon(SDL_Window* window) {
    constexpr int kIconSize = 64;
    const raster::Pixmap icon = raster::AppIcon(kIconSize);
    std::vector<uint8_t> bytes = icon.ToRgba8();
    sdl::SurfaceHandle surface(SDL_CreateRGBSurfaceWithFormatFrom(
        bytes.data(), icon.Width(), icon.Height(), 32, icon.Width() * 4, SDL_PIXELFORMAT_RGBA32));
    if (surface) SDL_SetWindowIcon(window, surface.get());
}

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::Open(const WindowOptions& options, std::string& error) {
    std::unique_ptr<SdlWindow> window(new SdlWindow());
    if (!window->Init(options, error)) return nullptr;
    return window;
}

bool SdlWindow::Init(const WindowOptions& options, std::string& error) {
    options_ = options;
    if (!StartVideo(error)) return false;
    if (TTF_Init() != 0) {
        error = std::string("cannot start the font renderer: ") + TTF_GetError();
        return false;
    }
    ttfStarted_ = true;

    int width = options.width;
    int height = options.height;
    if (width <= 0 || height <= 0) DefaultSize(width, height);
    // Hidden until its first frame is drawn, so that it is never seen empty.
    window_.reset(SDL_CreateWindow(
        options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
        SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    if (!window_) {
        error = std::string("cannot open a window (no display?): ") + SDL_GetError();
        return false;
    }
    SDL_SetWindowMinimumSize(window_.get(), kMinimumWidth, kMinimumHeight);
    if (!CreateRenderer(error)) return false;
    painter_ = std::make_unique<sdl::Painter>(renderer_.get(), OpaqueLookFormat());
    return true;
}

bool SdlWindow::StartVideo(std::string& error) {
    // Desktops match a window to its menu entry by its class; SDL reads it when it starts, and
    // a class the user set in the environment wins.
    if (!options_.windowClass.empty()) {
        setenv("SDL_VIDEO_X11_WMCLASS", options_.windowClass.c_str(), 0);
        setenv("SDL_VIDEO_WAYLAND_WMCLASS", options_.windowClass.c_str(), 0);
    }
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, options_.title.c_str());
    // Leave the desktop compositor on: the game is a normal window, not a fullscreen one.
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    {
        // The game reads keys, never typed text, yet SDL opens an input method, which in a
        // UTF-8 locale parses that locale's whole compose table: a third of the time to the
        // first frame. The C locale's input method is enough for keys.
        const ScopedEnvironment cLocale("LC_ALL", "C");
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            error = std::string("cannot open a window (no display?): ") + SDL_GetError();
            return false;
        }
    }
    sdlStarted_ = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    const bool invisible = driver != nullptr && (std::string_view(driver) == "offscreen" ||
                                                 std::string_view(driver) == "dummy");
    if (invisible &&
        (asked == nullptr || std::string_view(asked).find(driver) == std::string_view::npos)) {
        // SDL fell back to a driver without a screen: a window nobody sees is no window.
        error = "cannot open a window: no display found";
        return false;
    }
    // Nothing reads typed text: its events would only wake the loop.
    SDL_StopTextInput();
    return true;
}

bool SdlWindow::CreateRenderer(std::string& error) {
    const sdl::GraphicsFacts facts = sdl::ProbeGraphics(window_.get());
    const sdl::RendererChoice choice = sdl::ChooseRenderer(options_.renderer, facts);
    std::string reason = choice.reason;
    if (!choice.software) {
        renderer_.reset(SDL_CreateRenderer(window_.get(), -1,
                                           SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
        if (!renderer_) reason = std::string("the accelerated one failed: ") + SDL_GetError();
    }
    if (!renderer_) {
        // Straight into the window's own surface, not through a GPU texture (which would load
        // GL after all). The environment's SDL_FRAMEBUFFER_ACCELERATION still wins.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
    }
    if (!renderer_) {
        error = std::string("cannot create a renderer: ") + SDL_GetError();
        return false;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_.get(), &info);
    software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    // A window nobody sees (screenshots, tests) always draws in software: nothing to say.
    if (!facts.invisible)
        Report(LogLevel::Info, "drawing with the " + RendererName() + " renderer: " + reason);
    return true;
}

Uint32 SdlWindow::OpaqueLookFormat() const {
    if (!software_) return sdl::kLookFormat;
    SDL_Surface* surface = SDL_GetWindowSurface(window_.get());
    if (surface == nullptr) return sdl::kLookFormat;
    // The window surface's own format, if it holds the same bytes (its alpha maybe unused):
    // opaque looks are then copied into it, and enlarged, without converting each pixel.
    const Uint32 format = surface->format->format;
    const bool sameBytes = SDL_BYTEORDER == SDL_LIL_ENDIAN &&
                           (format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888);
    return sameBytes ? format : sdl::kLookFormat;
}

void SdlWindow::StartAfterFirstFrame() {
    if (deferredStarted_) return;
    deferredStarted_ = true;
    // Desktops take a window's icon when it changes, too: it need not hold up the first frame.
    SetIcon(window_.get());
    // Controllers are optional: without the subsystem only keyboard, mouse and touch work.
    // The desktop loop updates them itself when it wakes, so SDL need not wake it to.
    SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, "0");
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    if (!options_.audio) return;
    const std::string audioError = audio_.Open();
    if (!audioError.empty())
        Report(LogLevel::Warning, "no sound device, playing silently: " + audioError);
}

void SdlWindow::Report(LogLevel level, const std::string& line) const {
    if (options_.log != nullptr) {
        options_.log->Write(level, line);
    } else {
        SDL_Log("%s", line.c_str());
    }
}

SdlWindow::~SdlWindow() {
    // Textures and fonts go before their renderer and libraries.
    painter_.reset();
    canvasTarget_.reset();
    renderer_.reset();
    window_.reset();
    audio_.Close();
    if (ttfStarted_) TTF_Quit();
    if (sdlStarted_) SDL_Quit();
}

void SdlWindow::Paint(const Scene& scene, const Camera& camera) {
    Paint(BuildDrawList(scene, camera));
}

void SdlWindow::Paint(std::vector<DrawItem> items, bool whole) {
    SDL_SetRenderTarget(renderer_.get(), nullptr);
    const raster::CanvasFit fit = DrawableFit();
    if (software_ && !whole && painted_ && fit == paintedFit_ && !wholeToPresent_) {
        const std::vector<SDL_Rect> areas = painter_->PaintChanges(lastItems_, items, fit);
        areasToPresent_.insert(areasToPresent_.end(), areas.begin(), areas.end());
    } else {
        painter_->Paint(items, fit);
        wholeToPresent_ = true;
    }
    lastItems_ = std::move(items);
    painted_ = true;
    paintedFit_ = fit;
    // Drawn now, not when presented: the first frame is ready before the window appears.
    SDL_RenderFlush(renderer_.get());
}

void SdlWindow::Present() {
    if (!shown_) {
        SDL_ShowWindow(window_.get());
        shown_ = true;
    }
    if (wholeToPresent_ || !software_) {
        SDL_RenderPresent(renderer_.get());
    } else if (!areasToPresent_.empty()) {
        // Only what changed goes to the screen: the software renderer draws straight into
        // the window's surface, which keeps the rest.
        SDL_UpdateWindowSurfaceRects(window_.get(), areasToPresent_.data(),
                                     static_cast<int>(areasToPresent_.size()));
    }
    wholeToPresent_ = false;
    areasToPresent_.clear();
    painter_->EndFrame();
    ++presents_;
}

bool SdlWindow::EnsureCanvasTarget() {
    if (canvasTarget_) return true;
    if (!SDL_RenderTargetSupported(renderer_.get())) {
        lastError_ = "the renderer cannot draw into textures";
        return false;
    }
    canvasTarget_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888,
                                          SDL_TEXTUREACCESS_TARGET, static_cast<int>(kCanvasWidth),
                                          static_cast<int>(kCanvasHeight)));
    if (!canvasTarget_) lastError_ = std::string("cannot make the canvas: ") + SDL_GetError();
    return static_cast<bool>(canvasTarget_);
}

bool SdlWindow::SaveScreenshot(const std::string& path) {
    if (!EnsureCanvasTarget()) return false;
    const int width = static_cast<int>(kCanvasWidth);
    const int height = static_cast<int>(kCanvasHeight);
    sdl::SurfaceHandle surface(
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
    if (!surface) {
        lastError_ = std::string("cannot make the image: ") + SDL_GetError();
        return false;
    }
    // The canvas is drawn again at its own size, so the image does not depend on the window.
    SDL_SetRenderTarget(renderer_.get(), canvasTarget_.get());
    painter_->Paint(lastItems_, raster::CanvasFit{});
    const int read = SDL_RenderReadPixels(renderer_.get(), nullptr, SDL_PIXELFORMAT_RGBA32,
                                          surface->pixels, surface->pitch);
    SDL_SetRenderTarget(renderer_.get(), nullptr);
    if (read != 0) {
        lastError_ = std::string("cannot read the canvas: ") + SDL_GetError();
        return false;
    }
    lastError_ = sdl::SavePng(width, height, surface->pitch,
                              static_cast<const uint8_t*>(surface->pixels), path);
    return lastError_.empty();
}

std::optional<Color> SdlWindow::ReadDrawnPixel(int x, int y) const {
    const SDL_Rect one{x, y, 1, 1};
    uint8_t rgba[4] = {};
    if (SDL_RenderReadPixels(renderer_.get(), &one, SDL_PIXELFORMAT_RGBA32, rgba, 4) != 0)
        return std::nullopt;
    return Color{rgba[0], rgba[1], rgba[2], rgba[3]};
}

void SdlWindow::MixAudio(const Scene& scene, double leadSeconds, double elapsedSeconds) {
    audio_.Feed(scene, leadSeconds, elapsedSeconds);
}

Vec2 SdlWindow::WindowSize() const {
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window_.get(), &width, &height);
    return {static_cast<float>(width), static_cast<float>(height)};
}

raster::CanvasFit SdlWindow::DrawableFit() const {
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(renderer_.get(), &width, &height);
    return raster::FitCanvas(static_cast<float>(width), static_cast<float>(height));
}

bool SdlWindow::IsMinimized() const {
    // Hidden before its first frame is how the window starts, not a reason to skip it.
    const Uint32 unseen = shown_ ? SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN : SDL_WINDOW_MINIMIZED;
    return (SDL_GetWindowFlags(window_.get()) & unseen) != 0;
}

std::string SdlWindow::RendererName() const {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_.get(), &info) != 0 || info.name == nullptr) return {};
    return info.name;
}

}  // namespace engine
