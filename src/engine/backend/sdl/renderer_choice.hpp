#pragma once
#include <SDL.h>

#include <string>

namespace engine {

/// How the window draws: chosen from the machine, or forced either way.
enum class RendererMode { Auto, Software, Accelerated };

}  // namespace engine

namespace engine::sdl {

/// What the machine offers for drawing, found without loading any GL library (loading one
/// only to learn that it rasterises on the processor costs tens of MiB and milliseconds).
struct GraphicsFacts {
    bool invisible = false;        ///< a video driver without a screen (offscreen, dummy)
    bool softwareGlAsked = false;  ///< the environment tells GL to rasterise on the processor
    bool gpuDevice = false;        ///< a GPU device node this user may open
    /// The display server lets its clients draw on the GPU (on X11: DRI3, DRI2 or NVIDIA's
    /// GLX; a virtual or remote X server has none, and GL there is software).
    bool directRendering = true;
};

struct RendererChoice {
    bool software = true;
    std::string reason;  ///< why, for the start-up log line
};

/// The software renderer (drawing straight into the window's own surface) unless the GPU is
/// really there; `mode` forces either.
RendererChoice ChooseRenderer(RendererMode mode, const GraphicsFacts& facts);

/// Reads the environment, the GPU device nodes and, on X11, the extensions of the window's
/// display server.
GraphicsFacts ProbeGraphics(SDL_Window* window);

}  // namespace engine::sdl
