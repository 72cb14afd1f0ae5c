#include "engine/backend/web/web_loop.hpp"

#include <emscripten/emscripten.h>
#include <emscripten/eventloop.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

#include "engine/backend/raster/canvas_fit.hpp"
#include "engine/backend/web/js_bridge.hpp"
#include "engine/backend/web/web_audio.hpp"
#include "engine/backend/web/web_input.hpp"
#include "engine/backend/web/web_painter.hpp"
#include "engine/render/frame_pacer.hpp"
#include "engine/scene/scene.hpp"

namespace engine {

namespace {

// Sound kept queued ahead of the device: a sound that begins is heard at once, over the queue,
// so the queue may run far ahead and the page wake a few times a second to top it up.
constexpr double kLeadSeconds = 0.4;
constexpr double kFrameSeconds = 1.0 / 60.0;

double MillisecondsSince(std::chrono::steady_clock::time_point started) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
        .count();
}

class WebLoop {
public:
    WebLoop(Scene& scene, Camera& camera, KeyHandler& keys, raster::GlyphAtlas atlas,
            WebLoopOptions options)
        : scene_(scene),
          input_(scene, camera, keys, options.gestures,
                 {[this] { InputComing(); }, [this] { InputDelivered(); }}),
          pacer_(scene, &camera),
          painter_(std::move(atlas)),
          options_(std::move(options)) {}

    /// One display frame at `now` (milliseconds, the page's clock): the steps due, then a
    /// present when the draw list changed (or the canvas did).
    void Frame(double now) {
        frameAsked_ = false;
        const auto started = std::chrono::steady_clock::now();
        int32_t size[3] = {};
        boxfall_canvas_fit(size);
        fit_ = raster::FitCanvas(static_cast<float>(size[0]), static_cast<float>(size[1]));
        input_.SetCanvasSize(size[0], size[1]);
        if (size[2] != 0) pacer_.RepaintNeeded();
        RunDue(now);
        const bool present = Present();
        // An input this frame does not show either showed nothing (a release, a tap beside
        // every button): the next frame is not its frame.
        if (std::exchange(inputUnshown_, false)) boxfall_input_shown(0);
        boxfall_frame_done(MillisecondsSince(started), present ? 1 : 0);
        SleepUntilWork();
    }

    /// Asks for a display frame soon (input, a resize, something to show).
    void Wake() {
        if (frameAsked_) return;
        frameAsked_ = true;
        if (timer_ != 0) emscripten_clear_timeout(timer_);
        timer_ = 0;
        emscripten_request_animation_frame(&OnAnimationFrame, this);
    }

    void PageHidden() {
        // Held controls are let go first, so onQuit runs with no key or pointer still down.
        input_.ReleaseAll();
        if (options_.onQuit) options_.onQuit();
    }

    const char* Describe() {
        description_ = options_.describe ? options_.describe() : "{}";
        // The text lives in a member because the caller gets a bare pointer, which holds until the
        // next Describe call.
        return description_.c_str();
    }

private:
    static EM_BOOL OnAnimationFrame(double now, void* self) {
        static_cast<WebLoop*>(self)->Frame(now);
        return EM_FALSE;
    }
    // A wake without a frame: the steps due and the sound; a frame only for what changed.
    static void OnTimer(void* self) {
        auto& loop = *static_cast<WebLoop*>(self);
        loop.timer_ = 0;
        loop.RunDue(emscripten_get_now());
        if (loop.pacer_.FrameReady()) return loop.Wake();
        loop.SleepUntilWork();
    }

    /// The steps due by `now` and the sound of the time since the last call.
    void RunDue(double now) {
        pacer_.CatchUp(Elapsed(now));
        pacer_.Advance(0.0);
        audio_.Feed(scene_, kLeadSeconds, std::exchange(unheard_, 0.0));
    }

    /// Seconds since the last call, on the page's clock; the sound owes them too.
    double Elapsed(double now) {
        const double seconds = last_ > 0.0 ? std::max(now - last_, 0.0) / 1000.0 : 0.0;
        last_ = std::max(last_, now);
        unheard_ += seconds;
        return seconds;
    }

    // Between events the page sleeps as the desktop does: no frame is asked for until input,
    // the next step with work or the next sound buffer; a sleep shorter than a display frame
    // waits for the next frame.
    void SleepUntilWork() {
        const double sleep =
            std::min(pacer_.SecondsToSleep(), audio_.SecondsUntilFeed(kLeadSeconds));
        if (sleep < kFrameSeconds) return Wake();
        if (std::isinf(sleep)) return;
        timer_ = emscripten_set_timeout(&OnTimer, sleep * 1000.0, this);
    }

    // The clocks catch up with the time slept before the input lands.
    void InputComing() {
        pacer_.CatchUp(Elapsed(emscripten_get_now()));
        pacer_.InputArrived();
        inputUnshown_ = true;
        Wake();
    }

    // What the input changed is shown at once: its frame is submitted now rather than at the
    // next display frame, which would add up to a frame of delay.
    void InputDelivered() {
        if (!painted_) return;
        const auto started = std::chrono::steady_clock::now();
        if (Present()) boxfall_frame_done(MillisecondsSince(started), 1);
    }

    /// Paints the draw list when it changed (the canvas keeps showing the last one); false
    /// when there was nothing new to show.
    bool Present() {
        if (!pacer_.FrameReady()) return false;
        painter_.Paint(pacer_.Items(), fit_, pacer_.WholeFrameNeeded());
        painter_.EndFrame();
        pacer_.Presented();
        painted_ = true;
        // The page measures from the input's event to the frame that shows it.
        if (std::exchange(inputUnshown_, false)) boxfall_input_shown(1);
        return true;
    }

    Scene& scene_;
    web::WebInput input_;
    FramePacer pacer_;
    web::WebPainter painter_;
    web::WebAudio audio_;
    WebLoopOptions options_;
    raster::CanvasFit fit_ = raster::FitCanvas(kCanvasWidth, kCanvasHeight);
    bool painted_ = false;       ///< a display frame has fitted and painted the canvas
    bool inputUnshown_ = false;  ///< input arrived since the last present
    double last_ = 0.0;
    double unheard_ = 0.0;  ///< seconds the sound has not been fed for
    bool frameAsked_ = false;
    long timer_ = 0;
    std::string description_;
};

}  // namespace

bool StartWebLoop(Scene& scene, Camera& camera, KeyHandler& keys, raster::GlyphAtlas atlas,
                  WebLoopOptions options) {
    if (boxfall_gl_open() == 0) return false;
    // The page owns the loop from here: it runs until the page goes away.
    auto loop =
        std::make_unique<WebLoop>(scene, camera, keys, std::move(atlas), std::move(options));
    WebLoop* running = loop.release();
    boxfall_on_page_hide([](void* self) { static_cast<WebLoop*>(self)->PageHidden(); }, running);
    boxfall_expose_state([](void* self) { return static_cast<WebLoop*>(self)->Describe(); },
                         running);
    // A resized page, or sound allowed to start, may want a frame while the loop sleeps.
    boxfall_on_wake([](void* self) { static_cast<WebLoop*>(self)->Wake(); }, running);
    running->Wake();
    return true;
}

}  // namespace engine
