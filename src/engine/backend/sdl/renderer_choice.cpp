/*
 * Picks software or GPU drawing in two steps: ProbeGraphics gathers facts from SDL, the
 * environment, the device nodes and the X server, and ChooseRenderer turns them into a decision
 * with its reason. The choice depends on nothing but its arguments. The X11 probe answers yes when
 * it cannot ask its question, so a failed query alone does not force software. Probe after SDL's
 * video has started, because the facts rest on the current driver's name.
 */
#include "engine/backend/sdl/renderer_choice.hpp"

#include <SDL_syswm.h>

#include <cstdlib>
#include <filesystem>
#include <string_view>

#if defined(__linux__)
#include <unistd.h>
#endif

namespace engine::sdl {

namespace {

bool EnvironmentAsksSoftwareGl() {
    const char* always = std::getenv("LIBGL_ALWAYS_SOFTWARE");
    // Unset, empty, "0" and "false" count as no; another value, such as "1", counts as yes.
    if (always != nullptr && *always != '\0' && std::string_view(always) != "0" &&
        std::string_view(always) != "false") {
        return true;
    }
    const char* gallium = std::getenv("GALLIUM_DRIVER");
    if (gallium == nullptr) return false;
    const std::string_view driver(gallium);
    return driver == "llvmpipe" || driver == "softpipe" || driver == "swr";
}

// A DRM node (Mesa's drivers) or an NVIDIA device that this user may open.
bool HasGpuDevice() {
#if defined(__linux__)
    namespace fs = std::filesystem;
    // With an error code the iterator does not throw: a missing /dev/dri gives an empty loop, and
    // the NVIDIA node is still tried.
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator("/dev/dri", error)) {
        const std::string name = entry.path().filename().string();
        if ((name.starts_with("renderD") || name.starts_with("card")) &&
            access(entry.path().c_str(), R_OK | W_OK) == 0) {
            return true;
        }
    }
    return access("/dev/nvidia0", R_OK | W_OK) == 0;
#else
    return true;
#endif
}

// Asks the window's X server for the extensions that hand the GPU to its clients. Xlib is
// already loaded by SDL; its function is looked up rather than linked.
bool X11OffersDirectRendering(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    // SDL fills the info only if the caller has first stamped it with the version it was built
    // against.
    SDL_VERSION(&info.version);
    if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE ||
        info.subsystem != SDL_SYSWM_X11) {
        return true;
    }
    void* xlib = SDL_LoadObject("libX11.so.6");
    if (xlib == nullptr) return true;
    using QueryExtension = int (*)(Display*, const char*, int*, int*, int*);
    const auto query = reinterpret_cast<QueryExtension>(SDL_LoadFunction(xlib, "XQueryExtension"));
    // A missing function counts as an offer, which also keeps the loop from calling a null
    // pointer.
    bool offered = query == nullptr;
    for (const char* name : {"DRI3", "DRI2", "NV-GLX"}) {
        int opcode = 0;
        int event = 0;
        int error = 0;
        if (!offered && query(info.info.x11.display, name, &opcode, &event, &error) != 0)
            offered = true;
    }
    SDL_UnloadObject(xlib);
    return offered;
#else
    (void)window;
    return true;
#endif
}

}  // namespace

RendererChoice ChooseRenderer(RendererMode mode, const GraphicsFacts& facts) {
    switch (mode) {
        case RendererMode::Software:
            return {true, "asked for on the command line"};
        case RendererMode::Accelerated:
            return {false, "asked for on the command line"};
        case RendererMode::Auto:
            break;
    }
    // The first fact that rules the GPU out gives the reason, so with no screen and no GPU the log
    // says "no screen".
    if (facts.invisible) return {true, "no screen"};
    if (facts.softwareGlAsked) return {true, "the environment asks for software GL"};
    if (!facts.gpuDevice) return {true, "no GPU device"};
    if (!facts.directRendering) return {true, "the display server gives no direct GPU access"};
    return {false, "GPU found"};
}

GraphicsFacts ProbeGraphics(SDL_Window* window) {
    GraphicsFacts facts;
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string_view name = driver != nullptr ? driver : "";
    facts.invisible = name == "offscreen" || name == "dummy";
    facts.softwareGlAsked = EnvironmentAsksSoftwareGl();
    facts.gpuDevice = HasGpuDevice();
    // The X server is asked only under the "x11" driver; under others the answer is true.
    facts.directRendering = name != "x11" || X11OffersDirectRendering(window);
    return facts;
}

}  // namespace engine::sdl
