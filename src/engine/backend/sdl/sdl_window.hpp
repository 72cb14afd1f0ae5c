#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/backend/raster/canvas_fit.hpp"
#include "engine/backend/sdl/audio_output.hpp"
#include "engine/backend/sdl/sdl_handles.hpp"
#include "engine/render/draw_list.hpp"

namespace engine {

class Camera;
class Log;
class Scene;

namespace sdl {
class Painter;
}

struct WindowOptions {
    std::string title = "Boxfall";
    /// The window's class (X11) or application id (Wayland): the name of the desktop entry.
    std::string windowClass;
    /// Window size in points; 0 fits a 9:16 window to 85% of the display's usable height.
    int width = 0;
    int height = 0;
    /// Open the sound device; without it (or when it fails) the game is silent.
    bool audio = true;
    /// Where the one line about a missing sound device goes (SDL's log when null).
    const Log* log = nullptr;
};

/// The desktop window: SDL video, a resizable high-DPI portrait window, a vsync renderer
/// (accelerated, else software; SDL_RENDER_DRIVER picks one), the fonts and the sound
/// device. The 720 x 1280 canvas is scaled into the window with bars around it.
/// Works without a display under SDL_VIDEODRIVER=offscreen (tests, screenshots).
class SdlWindow {
public:
    /// Opens everything; null with `error` set when there is no display or no renderer.
    /// A missing sound device only means silence.
    static std::unique_ptr<SdlWindow> Open(const WindowOptions& options, std::string& error);
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;
    ~SdlWindow();

    /// Draws the scene's draw list into the window's back buffer (shown by Present).
    void Paint(const Scene& scene, const Camera& camera);
    /// Shows what Paint drew and frees textures that recent frames did not use.
    void Present();
    /// Writes the last painted frame as a 720 x 1280 PNG of the canvas alone; false with
    /// LastError() set when it fails. Call between Paint and the next Paint.
    bool SaveScreenshot(const std::string& path);
    const std::string& LastError() const { return lastError_; }
    /// One pixel (drawable coordinates) of the frame Paint drew, before Present shows it.
    std::optional<Color> ReadDrawnPixel(int x, int y) const;

    /// Mixes the playing sound players into the sound queue, keeping `leadSeconds` queued;
    /// `elapsedSeconds` is the real time since the last call (used while silent).
    void MixAudio(const Scene& scene, double leadSeconds, double elapsedSeconds);
    bool HasAudio() const { return audio_.IsOpen(); }

    /// Window size in points, the unit of mouse positions.
    Vec2 WindowSize() const;
    /// The canvas's place in the drawable (pixels; differs from points on high-DPI screens).
    raster::CanvasFit DrawableFit() const;
    bool HasVsync() const { return vsync_; }
    /// The display's refresh rate in frames per second (60 when unknown).
    int RefreshRate() const;
    /// Whether the window is minimised or hidden, when drawing is pointless.
    bool IsMinimized() const;
    /// The renderer's name, e.g. "software" or "opengl".
    std::string RendererName() const;

private:
    SdlWindow() = default;
    bool Init(const WindowOptions& options, std::string& error);
    bool EnsureCanvasTarget();

    bool sdlStarted_ = false;
    bool ttfStarted_ = false;
    sdl::WindowHandle window_;
    sdl::RendererHandle renderer_;
    std::unique_ptr<sdl::Painter> painter_;
    sdl::TextureHandle canvasTarget_;
    sdl::AudioOutput audio_;
    bool vsync_ = false;
    std::vector<DrawItem> lastItems_;
    std::string lastError_;
};

}  // namespace engine
