/*
 * Drives the game from the browser's animation frames. StartWebLoop opens the canvas's WebGL,
 * builds one WebLoop on the heap and hands its raw pointer to the page as the context of each
 * callback. Every frame reads the canvas size, runs the fixed steps that are due, builds the draw
 * list, paints it if needed and feeds the sound. The hide callback and the state callback reach
 * the same object between frames.
 */
#include "engine/backend/web/web_loop.hpp"

#include <emscripten/html5.h>

#include <chrono>
#include <vector>

#include "engine/backend/raster/canvas_fit.hpp"
#include "engine/backend/web/js_bridge.hpp"
#include "engine/backend/web/web_audio.hpp"
#include "engine/backend/web/web_input.hpp"
#include "engine/backend/web/web_painter.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/scene/scene.hpp"
#include "engine/time/fixed_step.hpp"

namespace engine {

namespace {

// Sound kept scheduled ahead of the device: a few frames, more than the desktop keeps, as a
// browser frame may come late.
constexpr double kLeadSeconds = 0.08;

class WebLoop {
public:
    // Members are built in declaration order, so input_ reads options.gestures before options_
    // takes the options by move. Declaring options_ above input_ would make that read come after
    // the move.
    WebLoop(Scene& scene, Camera& camera, KeyHandler& keys, raster::GlyphAtlas atlas,
            WebLoopOptions options)
        : scene_(scene),
          camera_(camera),
          input_(scene, camera, keys, options.gestures),
          painter_(std::move(atlas)),
          options_(std::move(options)) {}

    /// One display frame at `now` (milliseconds, the page's clock).
    void Frame(double now) {
        const auto started = std::chrono::steady_clock::now();
        // The first frame has no predecessor and counts as zero time. Later ones give seconds:
        // 1000 followed by 1016 makes 0.016.
        const double elapsed = lastFrame_ > 0.0 ? (now - lastFrame_) / 1000.0 : 0.0;
        lastFrame_ = now;
        int32_t size[3] = {};
        boxfall_canvas_fit(size);
        input_.SetCanvasSize(size[0], size[1]);
        for (int due = steps_.Advance(elapsed); due > 0; --due)
            scene_.Step();
        std::vector<DrawItem> items = BuildDrawList(scene_, camera_);
        // Drawn only when something changed: the canvas keeps showing the last frame.
        const bool present = size[2] != 0 || !painted_ || items != shown_;
        if (present) {
            painter_.Paint(
                items, raster::FitCanvas(static_cast<float>(size[0]), static_cast<float>(size[1])));
            painter_.EndFrame();
            // Moved only after Paint has read the list; the next frame compares against it.
            shown_ = std::move(items);
            painted_ = true;
        }
        audio_.Feed(scene_, kLeadSeconds, elapsed);
        const std::chrono::duration<double, std::milli> cost =
            std::chrono::steady_clock::now() - started;
        boxfall_frame_done(cost.count(), present ? 1 : 0);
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
    Scene& scene_;
    Camera& camera_;
    web::WebInput input_;
    web::WebPainter painter_;
    web::WebAudio audio_;
    WebLoopOptions options_;
    FixedStep steps_;
    double lastFrame_ = 0.0;
    std::vector<DrawItem> shown_;
    bool painted_ = false;
    std::string description_;
};

EM_BOOL OnAnimationFrame(double now, void* loop) {
    static_cast<WebLoop*>(loop)->Frame(now);
    return EM_TRUE;
}

}  // namespace

bool StartWebLoop(Scene& scene, Camera& camera, KeyHandler& keys, raster::GlyphAtlas atlas,
                  WebLoopOptions options) {
    // Comes before the loop is built, as the painter's constructor already creates the atlas
    // texture. On failure no callback has been registered.
    if (boxfall_gl_open() == 0) return false;
    // The page owns the loop from here: it runs until the page goes away.
    auto loop =
        std::make_unique<WebLoop>(scene, camera, keys, std::move(atlas), std::move(options));
    WebLoop* running = loop.release();
    boxfall_on_page_hide([](void* self) { static_cast<WebLoop*>(self)->PageHidden(); }, running);
    boxfall_expose_state([](void* self) { return static_cast<WebLoop*>(self)->Describe(); },
                         running);
    emscripten_request_animation_frame_loop(&OnAnimationFrame, running);
    return true;
}

}  // namespace engine
