#include "engine/backend/sdl/desktop_loop.hpp"

#include <SDL.h>

#include <algorithm>

#include "engine/backend/sdl/event_router.hpp"
#include "engine/scene/scene.hpp"
#include "engine/time/fixed_step.hpp"

namespace engine {

namespace {

// Idle frames wake this often for real-time work such as a countdown.
constexpr int kIdleWaitMilliseconds = 40;
// Sound kept queued ahead of the device: about three frames while playing; while idle the
// frames are further apart, so more.
constexpr double kPlayLeadSeconds = 0.05;
constexpr double kIdleLeadSeconds = 0.09;

class FrameClock {
public:
    FrameClock() : last_(SDL_GetPerformanceCounter()) {}
    /// Seconds since the previous call.
    double Lap() {
        const Uint64 now = SDL_GetPerformanceCounter();
        const double seconds =
            static_cast<double>(now - last_) / static_cast<double>(SDL_GetPerformanceFrequency());
        last_ = now;
        return seconds;
    }
    double SinceLap() const {
        return static_cast<double>(SDL_GetPerformanceCounter() - last_) /
               static_cast<double>(SDL_GetPerformanceFrequency());
    }

private:
    Uint64 last_;
};

bool IsPointerEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            return true;
        default:
            return false;
    }
}

// Routes one event, or hands a pointer press to the options instead; false asks to close.
bool Route(sdl::EventRouter& router, const SDL_Event& event, const DesktopLoopOptions& options) {
    if (!options.pointerPressed || !IsPointerEvent(event)) return router.Handle(event);
    if (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_FINGERDOWN) options.pointerPressed();
    return true;
}

}  // namespace

int RunDesktop(SdlWindow& window, Scene& scene, Camera& camera, KeyHandler& keys,
               const DesktopLoopOptions& options) {
    sdl::EventRouter router(scene, camera, keys, options.gestures);
    FrameClock clock;
    FixedStep steps;
    const double framePeriod = 1.0 / std::max(window.RefreshRate(), 30);
    for (;;) {
        const Vec2 size = window.WindowSize();
        router.SetWindowSize(size.x, size.y);
        // A held button (a fast fall pressed on screen) keeps the game drawing.
        const bool idle = window.IsMinimized() ||
                          (options.isIdle && options.isIdle() && !router.HoldingPointer());
        SDL_Event event;
        if (idle && SDL_WaitEventTimeout(&event, kIdleWaitMilliseconds) != 0 &&
            !Route(router, event, options)) {
            if (options.onQuit) options.onQuit();
            return 0;
        }
        while (SDL_PollEvent(&event) != 0) {
            if (!Route(router, event, options)) {
                if (options.onQuit) options.onQuit();
                return 0;
            }
        }
        if (options.shouldQuit && options.shouldQuit()) return 0;

        const double elapsed = clock.Lap();
        for (int due = steps.Advance(elapsed); due > 0; --due)
            options.step ? options.step() : scene.Step();
        window.Paint(scene, camera);
        window.MixAudio(scene, idle ? kIdleLeadSeconds : kPlayLeadSeconds, elapsed);
        window.Present();
        // Never faster than the display: vsync that does not wait (software, offscreen) or a
        // stream of events waking an idle wait must not spin the processor.
        const double left = framePeriod - clock.SinceLap();
        if (left > 0.002) SDL_Delay(static_cast<Uint32>((left - 0.001) * 1000.0));
    }
}

}  // namespace engine
