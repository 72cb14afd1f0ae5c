#pragma once
#include <emscripten/html5.h>

#include <functional>
#include <map>
#include <optional>
#include <string_view>

#include "engine/backend/raster/canvas_fit.hpp"
#include "engine/ui/input.hpp"

namespace engine {
class Camera;
class Scene;
}  // namespace engine

namespace engine::web {

/// The game key a browser key value (KeyboardEvent.key) stands for; Unknown for the rest.
Key KeyFromWebKey(std::string_view key);

/// The page's input to the game: keys to the key handler, touches and the mouse on the
/// canvas to pointer presses (one pointer per finger, so a held control survives a tap
/// elsewhere); a press beside every button, its moves and its release go to the gesture
/// handler when there is one. The page neither scrolls, zooms nor selects: the canvas takes its
/// touches. Calls happen at once, between two frames, as the browser delivers the events;
/// the hooks run around each one.
class WebInput {
public:
    /// What the loop is told around each input the game is given.
    struct Hooks {
        std::function<void()> arriving;   ///< just before it reaches the game
        std::function<void()> delivered;  ///< just after: its effect may be shown at once
    };

    WebInput(Scene& scene, Camera& camera, KeyHandler& keys, GestureHandler* gestures, Hooks hooks);
    WebInput(const WebInput&) = delete;
    WebInput& operator=(const WebInput&) = delete;
    ~WebInput();

    /// The drawing buffer's size, to place page points on the canvas.
    void SetCanvasSize(int width, int height) {
        width_ = static_cast<float>(width);
        height_ = static_cast<float>(height);
    }
    /// Lets go of every held key and pointer (focus lost, page hidden).
    void ReleaseAll();
    bool HoldingPointer() const;

private:
    static EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* event, void* self);
    static EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* event, void* self);
    static EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* event, void* self);
    static EM_BOOL OnBlur(int type, const EmscriptenFocusEvent* event, void* self);
    static EM_BOOL OnVisibility(int type, const EmscriptenVisibilityChangeEvent* event, void* self);
    Vec2 ToCanvas(long clientX, long clientY) const;

    Scene& scene_;
    Camera& camera_;
    /// The mouse's pointer number for the gesture handler; fingers count from 0.
    static constexpr int kMousePointer = -1;

    KeyHandler& keys_;
    GestureHandler* gestures_;
    /// Runs the arriving hook now and the delivered one at the end of its scope.
    class Delivery {
    public:
        explicit Delivery(const Hooks& hooks) : hooks_(hooks) { hooks_.arriving(); }
        Delivery(const Delivery&) = delete;
        Delivery& operator=(const Delivery&) = delete;
        ~Delivery() { hooks_.delivered(); }

    private:
        const Hooks& hooks_;
    };

    Hooks hooks_;
    float width_ = kCanvasWidth;
    float height_ = kCanvasHeight;
    PointerInput mouse_;
    std::map<long, PointerInput> fingers_;
    int nextFinger_ = 0;
};

}  // namespace engine::web
