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
// With a controller plugged in, input is polled this often (SDL's wait would every 1 ms).
constexpr double kControllerPollSeconds = 0.01;
// A controller plugged in while the game sleeps is found at the next wake, at the latest
// after this long (SDL's own wait would look every 3 s).
constexpr double kControllerScanSeconds = 10.0;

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
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            return true;
        default:
            return false;
    }
}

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

int Milliseconds(double seconds) {
    // Rounded up: waking a little early would only find nothing due yet.
    return static_cast<int>(std::ceil(seconds * 1000.0));
}

// Sleeps until an event or for `seconds` (infinity: until input); true when it took the event
// that ended the sleep into `event`. SDL's own wait blocks on the display only while no
// joystick is open (with one it polls every millisecond) and wakes every 3 s to look for new
// controllers; the loop does both itself, less often (see the constants).
bool Wait(double seconds, SDL_Event& event) {
    bool got = false;
    if (SDL_NumJoysticks() > 0) {
        const double nap = std::min(seconds, kControllerPollSeconds);
        if (nap >= 0.001) SDL_Delay(static_cast<Uint32>(Milliseconds(nap)));
    } else {
        const double nap = std::min(seconds, kControllerScanSeconds);
        if (nap >= 0.001) got = SDL_WaitEventTimeout(&event, Milliseconds(nap)) != 0;
    }
    SDL_JoystickUpdate();
    return got;
}

// Hands on the event the wait took (when `got`) and every other waiting event; false when one
// asks the program to close.
bool RouteEvents(bool got, SDL_Event& event, sdl::EventRouter& router, FramePacer& pacer,
                 const DesktopLoopOptions& options) {
    for (got = got || SDL_PollEvent(&event) != 0; got; got = SDL_PollEvent(&event) != 0) {
        // The pointer moving with no button down changes nothing.
        if (event.type != SDL_MOUSEMOTION || event.motion.state != 0) pacer.InputArrived();
        if (!Route(router, event, options)) return false;
        if (event.type == SDL_WINDOWEVENT && LosesPixels(event.window)) pacer.RepaintNeeded();
    }
    return true;
}

}  // namespace

int RunDesktop(SdlWindow& window, Scene& scene, Camera& camera, KeyHandler& keys,
               const DesktopLoopOptions& options) {
    sdl::EventRouter router(scene, camera, keys, options.gestures);
    FramePacer pacer(scene, &camera, options.step);
    WallClock clock;
    for (;;) {
        const double lead =
            options.isIdle && options.isIdle() ? kIdleLeadSeconds : kPlayLeadSeconds;
        const double sleep = std::min(pacer.SecondsToSleep(), window.SecondsUntilAudioFeed(lead));
        const Vec2 size = window.WindowSize();
        router.SetWindowSize(size.x, size.y);
        SDL_Event event;
        const bool got = Wait(sleep, event);
        const double elapsed = clock.Lap();
        // The time slept comes before the input that ended it.
        pacer.CatchUp(elapsed);
        if (!RouteEvents(got, event, router, pacer, options)) {
            if (options.onQuit) options.onQuit();
            return 0;
        }
        pacer.Advance(0.0);
        if (pacer.FrameReady()) {
            // Minimised, nothing is seen: the window's restore asks for a repaint.
            if (!window.IsMinimized()) {
                window.Paint(pacer.Items(), pacer.WholeFrameNeeded());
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
