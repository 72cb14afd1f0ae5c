#include "engine/backend/sdl/desktop_loop.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/backend/sdl/event_router.hpp"
#include "engine/render/frame_pacer.hpp"
#include "engine/scene/scene.hpp"

namespace engine {

namespace {

// Sound kept queued ahead of the device: a few steps while playing, so that a sound starts
// soon after its cause; more on a still screen, so that the loop wakes less often for it.
constexpr double kPlayLeadSeconds = 0.05;
constexpr double kIdleLeadSeconds = 0.2;

class WallClock {
public:
    WallClock() : last_(SDL_GetPerformanceCounter()) {}
    /// Seconds since the previous call.
    double Lap() {
        const Uint64 now = SDL_GetPerformanceCounter();
        const double seconds =
            static_cast<double>(now - last_) / static_cast<double>(SDL_GetPerformanceFrequency());
        last_ = now;
        return seconds;
    }

private:
    Uint64 last_;
};

bool LosesPixels(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            return true;
        default:
            return false;
    }
}

// Sleeps until an event or for `seconds` (forever when infinite), then hands every waiting
// event on; false when one asks the program to close.
bool WaitAndRoute(double seconds, sdl::EventRouter& router, FramePacer& pacer) {
    SDL_Event event;
    bool got = false;
    if (std::isinf(seconds)) {
        got = SDL_WaitEvent(&event) != 0;
    } else if (seconds >= 0.001) {
        // Rounded up: waking a little early would only find nothing due yet.
        const auto milliseconds = static_cast<int>(std::ceil(std::min(seconds, 3600.0) * 1000.0));
        got = SDL_WaitEventTimeout(&event, milliseconds) != 0;
    }
    for (; got; got = SDL_PollEvent(&event) != 0) {
        if (!router.Handle(event)) return false;
        if (event.type == SDL_WINDOWEVENT && LosesPixels(event.window)) pacer.RepaintNeeded();
        pacer.InputArrived();
    }
    return true;
}

}  // namespace

int RunDesktop(SdlWindow& window, Scene& scene, Camera& camera, KeyHandler& keys,
               const DesktopLoopOptions& options) {
    sdl::EventRouter router(scene, camera, keys);
    FramePacer pacer(scene, camera);
    WallClock clock;
    for (;;) {
        const double lead =
            options.isIdle && options.isIdle() ? kIdleLeadSeconds : kPlayLeadSeconds;
        const double sleep = std::min(pacer.SecondsToSleep(), window.SecondsUntilAudioFeed(lead));
        const Vec2 size = window.WindowSize();
        router.SetWindowSize(size.x, size.y);
        if (!WaitAndRoute(sleep, router, pacer)) {
            if (options.onQuit) options.onQuit();
            return 0;
        }
        const double elapsed = clock.Lap();
        if (pacer.Advance(elapsed)) {
            // Minimised, nothing is seen: the window's restore asks for a repaint.
            if (!window.IsMinimized()) {
                window.Paint(pacer.Items());
                window.Present();
            }
            pacer.Presented();
            window.StartAfterFirstFrame();
        }
        window.MixAudio(scene, lead, elapsed);
        if (options.shouldQuit && options.shouldQuit()) return 0;
    }
}

}  // namespace engine
