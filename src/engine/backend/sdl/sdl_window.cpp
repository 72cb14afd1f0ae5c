/*
 * Opens the game window with SDL and carries frames from scene to screen. Init starts SDL, the
 * font library, the window, the renderer, the painter and the sound in order of dependence, and
 * the destructor releases the objects before the libraries. Paint turns the scene into a draw
 * list, keeps it in lastItems_ and draws it; Present shows the result and lets the painter drop
 * old textures. SaveScreenshot replays the kept list into a texture of the canvas's size instead
 * of copying the window.
 */
#include "engine/backend/sdl/sdl_window.hpp"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "engine/backend/raster/looks.hpp"
#include "engine/backend/sdl/painter.hpp"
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
    // The second bound keeps the width within 90% of the display. For a usable area of 1920 x 1000
    // the height is min(850, 3072) = 850 and the width 850 * 720 / 1280, rounded to 478; for one
    // 400 wide the height drops to 640 and the width to 360.
    h = std::min(h, 0.9f * static_cast<float>(usable.w) * kCanvasHeight / kCanvasWidth);
    // The minimums are applied last, so on a very small display they win over the percentages.
    height = std::max(static_cast<int>(h), kMinimumHeight);
    width = std::max(
        static_cast<int>(std::lround(static_cast<float>(height) * kCanvasWidth / kCanvasHeight)),
        kMinimumWidth);
}

void SetIcon(SDL_Window* window) {
    constexpr int kIconSize = 64;
    const raster::Pixmap icon = raster::AppIcon(kIconSize);
    // The surface points into this vector, which therefore has to live until SDL has taken its own
    // copy of the icon.
    std::vector<uint8_t> bytes = icon.ToRgba8();
    sdl::SurfaceHandle surface(SDL_CreateRGBSurfaceWithFormatFrom(
        bytes.data(), icon.Width(), icon.Height(), 32, icon.Width() * 4, SDL_PIXELFORMAT_RGBA32));
    if (surface) SDL_SetWindowIcon(window, surface.get());
}

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::Open(const WindowOptions& options, std::string& error) {
    std::unique_ptr<SdlWindow> window(new SdlWindow());
    // When Init fails halfway, the destructor runs on the partly built window and undoes just what
    // was started.
    if (!window->Init(options, error)) return nullptr;
    return window;
}

bool SdlWindow::Init(const WindowOptions& options, std::string& error) {
    // Desktops match a window to its menu entry by its class; SDL reads it when it starts, and
    // a class the user set in the environment wins.
    if (!options.windowClass.empty()) {
        // The last argument 0 means an existing variable is not overwritten. This has to come
        // before SDL_Init.
        setenv("SDL_VIDEO_X11_WMCLASS", options.windowClass.c_str(), 0);
        setenv("SDL_VIDEO_WAYLAND_WMCLASS", options.windowClass.c_str(), 0);
    }
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, options.title.c_str());
    // Leave the desktop compositor on: the game is a normal window, not a fullscreen one.
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot open a window (no display?): ") + SDL_GetError();
        return false;
    }
    sdlStarted_ = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    const bool invisible = driver != nullptr && (std::string_view(driver) == "offscreen" ||
                                                 std::string_view(driver) == "dummy");
    // A driver without a screen is accepted only if the hint names it. The search is for a
    // substring, so a list such as "x11,offscreen" also counts as asking for "offscreen".
    if (invisible &&
        (asked == nullptr || std::string_view(asked).find(driver) == std::string_view::npos)) {
        // SDL fell back to a driver without a screen: a window nobody sees is no window.
        error = "cannot open a window: no display found";
        return false;
    }
    if (driver != nullptr && std::string_view(driver) == "offscreen") {
        // Nobody sees an offscreen window: draw it in software with exact pixels, and give
        // its surface no GPU backing (which would load the GL drivers for nothing). The
        // environment's SDL_RENDER_DRIVER and SDL_FRAMEBUFFER_ACCELERATION still win.
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    // Controllers are optional: without the subsystem only keyboard, mouse and touch work.
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    if (TTF_Init() != 0) {
        error = std::string("cannot start the font renderer: ") + TTF_GetError();
        return false;
    }
    ttfStarted_ = true;

    int width = options.width;
    int height = options.height;
    // One missing dimension replaces both: a width of 800 with a height of 0 gives the default
    // size, not 800 wide.
    if (width <= 0 || height <= 0) DefaultSize(width, height);
    window_.reset(SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                   SDL_WINDOWPOS_CENTERED, width, height,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    if (!window_) {
        error = std::string("cannot open a window (no display?): ") + SDL_GetError();
        return false;
    }
    SDL_SetWindowMinimumSize(window_.get(), kMinimumWidth, kMinimumHeight);
    SetIcon(window_.get());

    // The flags ask for a GPU renderer with vsync; if none can be made, software is tried without
    // asking for vsync.
    renderer_.reset(SDL_CreateRenderer(window_.get(), -1,
                                       SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
    if (!renderer_) renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
    if (!renderer_) {
        error = std::string("cannot create a renderer: ") + SDL_GetError();
        return false;
    }
    SDL_RendererInfo info{};
    // The flags are read back because the renderer may lack vsync even when it was asked for. If
    // the query fails, vsync_ stays false.
    if (SDL_GetRendererInfo(renderer_.get(), &info) == 0)
        vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    // The painter keeps the raw renderer pointer, so it is made after the renderer and must be
    // destroyed before it.
    painter_ = std::make_unique<sdl::Painter>(renderer_.get());

    if (options.audio) {
        // A sound failure is logged and Init still succeeds; HasAudio tells the caller which case
        // it is.
        const std::string audioError = audio_.Open();
        if (!audioError.empty()) {
            const std::string line = "no sound device, playing silently: " + audioError;
            if (options.log != nullptr) {
                options.log->Warning(line);
            } else {
                SDL_Log("%s", line.c_str());
            }
        }
    }
    return true;
}

SdlWindow::~SdlWindow() {
    // Textures and fonts go before their renderer and libraries.
    painter_.reset();
    canvasTarget_.reset();
    renderer_.reset();
    window_.reset();
    audio_.Close();
    // The flags matter after a failed Init: each library is shut down only if its own start
    // succeeded.
    if (ttfStarted_) TTF_Quit();
    if (sdlStarted_) SDL_Quit();
}

void SdlWindow::Paint(const Scene& scene, const Camera& camera) {
    // The list is stored in the window because SaveScreenshot needs it after this call has
    // returned.
    lastItems_ = BuildDrawList(scene, camera);
    // Drawing must go to the window's back buffer, whatever target was set before.
    SDL_SetRenderTarget(renderer_.get(), nullptr);
    painter_->Paint(lastItems_, DrawableFit());
}

void SdlWindow::Present() {
    SDL_RenderPresent(renderer_.get());
    painter_->EndFrame();
}

// Makes the screenshot texture on first use and keeps it for later ones, so a run without
// screenshots does not pay for it. On failure the handle stays empty and the next call tries
// again.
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
    // A default fit replaces the window's fit here, since the target has the canvas's own size.
    painter_->Paint(lastItems_, raster::CanvasFit{});
    // Reading takes pixels from the current target, so it has to happen before the target is
    // switched back.
    const int read = SDL_RenderReadPixels(renderer_.get(), nullptr, SDL_PIXELFORMAT_RGBA32,
                                          surface->pixels, surface->pitch);
    // The window becomes the target again before the result is checked, so a failed read does not
    // leave later drawing in the texture.
    SDL_SetRenderTarget(renderer_.get(), nullptr);
    if (read != 0) {
        lastError_ = std::string("cannot read the canvas: ") + SDL_GetError();
        return false;
    }
    if (IMG_SavePNG(surface.get(), path.c_str()) != 0) {
        lastError_ = "cannot write " + path + ": " + IMG_GetError();
        return false;
    }
    return true;
}

// Reads from the current render target, which is the back buffer after Paint. Its content is not
// defined once it has been presented, hence the call before Present.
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
    // The renderer's output size is in pixels. On a high-DPI screen a window of 540 points may be
    // 1080 pixels wide, and the fit must use the latter. If the query fails, both sizes stay 0.
    SDL_GetRendererOutputSize(renderer_.get(), &width, &height);
    return raster::FitCanvas(static_cast<float>(width), static_cast<float>(height));
}

int SdlWindow::RefreshRate() const {
    SDL_DisplayMode mode{};
    // The rate is that of the display the window is on now, so it can change when the window is
    // moved. A negative index or a rate of 0 means unknown.
    const int display = SDL_GetWindowDisplayIndex(window_.get());
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
        return mode.refresh_rate;
    return 60;
}

bool SdlWindow::IsMinimized() const {
    return (SDL_GetWindowFlags(window_.get()) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
}

std::string SdlWindow::RendererName() const {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_.get(), &info) != 0 || info.name == nullptr) return {};
    return info.name;
}

}  // namespace engine
