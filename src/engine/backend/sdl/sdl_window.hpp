#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/backend/raster/canvas_fit.hpp"
#include "engine/backend/sdl/audio_output.hpp"
#include "engine/backend/sdl/renderer_choice.hpp"
#include "engine/backend/sdl/sdl_handles.hpp"
#include "engine/platform/log.hpp"
#include "engine/render/draw_list.hpp"

namespace engine {

class Camera;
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
    /// Software, accelerated, or chosen from the machine (the default).
    RendererMode renderer = RendererMode::Auto;
    /// Where the lines about the renderer and a missing sound device go (SDL's log when null).
    const Log* log = nullptr;
};

/// The desktop window: SDL video, a resizable high-DPI portrait window, a renderer (the
/// software one into the window's surface unless a GPU is there; SDL_RENDER_DRIVER still
/// picks), the fonts and, after the first frame, the sound device and the controllers. The
/// 720 x 1280 canvas is scaled into the window with bars around it. The window appears with
/// its first presented frame. Works without a display under SDL_VIDEODRIVER=offscreen.
class SdlWindow {
public:
    /// Opens the window and its renderer; null with `error` set when there is no display or
    /// no renderer.
    static std::unique_ptr<SdlWindow> Open(const WindowOptions& options, std::string& error);
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;
    ~SdlWindow();

    /// Sets up what the first frame does not need: the window's icon, the sound device (a
    /// missing one only means silence) and the game controllers. Once; later calls do nothing.
    void StartAfterFirstFrame();

    /// Draws the scene's draw list into the window's back buffer (shown by Present).
    void Paint(const Scene& scene, const Camera& camera);
    /// Draws `items`: all of them when `whole` (the window lost its pixels), else only where
    /// they differ from the last painted list, if the renderer keeps its last frame (the
    /// software one does, in the window's surface; a GPU one draws all each time).
    void Paint(std::vector<DrawItem> items, bool whole = true);
    /// Shows what Paint drew (the first time, the window appears with it) and frees textures
    /// that recent frames did not use.
    void Present();
    /// How many frames were presented.
    int Presents() const { return presents_; }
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
    /// Seconds until the sound queue wants the next MixAudio (infinity while none plays).
    double SecondsUntilAudioFeed(double leadSeconds) const {
        return audio_.SecondsUntilFeed(leadSeconds);
    }

    /// Window size in points, the unit of mouse positions.
    Vec2 WindowSize() const;
    /// The canvas's place in the drawable (pixels; differs from points on high-DPI screens).
    raster::CanvasFit DrawableFit() const;
    /// Whether the window is minimised or was hidden after it appeared: drawing is pointless.
    bool IsMinimized() const;
    /// The renderer's name, e.g. "software" or "opengl".
    std::string RendererName() const;

private:
    SdlWindow() = default;
    bool Init(const WindowOptions& options, std::string& error);
    bool StartVideo(std::string& error);
    bool CreateRenderer(std::string& error);
    void Report(LogLevel level, const std::string& line) const;
    Uint32 OpaqueLookFormat() const;
    bool EnsureCanvasTarget();

    WindowOptions options_;

    bool sdlStarted_ = false;
    bool ttfStarted_ = false;
    sdl::WindowHandle window_;
    sdl::RendererHandle renderer_;
    std::unique_ptr<sdl::Painter> painter_;
    sdl::TextureHandle canvasTarget_;
    sdl::AudioOutput audio_;
    bool software_ = false;
    bool shown_ = false;
    bool painted_ = false;
    raster::CanvasFit paintedFit_;
    bool wholeToPresent_ = false;
    std::vector<SDL_Rect> areasToPresent_;
    bool deferredStarted_ = false;
    int presents_ = 0;
    std::vector<DrawItem> lastItems_;
    std::string lastError_;
};

}  // namespace engine
