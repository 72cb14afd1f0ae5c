#include "engine/backend/web/web_input.hpp"

#include <cctype>

#include <utility>

#include "engine/backend/web/js_bridge.hpp"

namespace engine::web {

namespace {

constexpr const char* kCanvas = "#game";

struct Binding {
    std::string_view key;
    Key game;
};

// Matching is exact, so letters stand here in both cases: Shift or Caps Lock changes the browser's
// "x" to "X".
constexpr Binding kBindings[] = {
    {"ArrowLeft", Key::Left},
    {"ArrowRight", Key::Right},
    {"ArrowUp", Key::Up},
    {"ArrowDown", Key::Down},
    {"x", Key::X},
    {"X", Key::X},
    {"c", Key::C},
    {"C", Key::C},
    {"Shift", Key::Shift},
    {"Escape", Key::Escape},
    {"p", Key::P},
    {"P", Key::P},
    {"Enter", Key::Enter},
    {" ", Key::Space},
    {"Tab", Key::Tab},
    {"Backspace", Key::Backspace},
    {"Delete", Key::Delete},
};

WebInput& Self(void* self) {
    return *static_cast<WebInput*>(self);
}

}  // namespace

// The table is searched first, then single letters and digits go through KeyFromName. For example
// "R" is looked up as "r", while a longer name such as "F5" that the table lacks gives Unknown.
Key KeyFromWebKey(std::string_view key) {
    for (const Binding& binding : kBindings) {
        if (binding.key == key) return binding.game;
    }
    // Letters either way up and digits: the names the game gives them, in lower case.
    if (key.size() == 1 && std::isalnum(static_cast<unsigned char>(key[0]))) {
        const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(key[0])));
        return KeyFromName(std::string_view(&lower, 1));
    }
    return Key::Unknown;
}

WebInput::WebInput(Scene& scene, Camera& camera, KeyHandler& keys, GestureHandler* gestures,
                   Hooks hooks)
    : scene_(scene),
      camera_(camera),
      keys_(keys),
      gestures_(gestures),
      hooks_(std::move(hooks)),
      mouse_(gestures, kMousePointer) {
    const char* window = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    emscripten_set_keydown_callback(window, this, true, &OnKey);
    emscripten_set_keyup_callback(window, this, true, &OnKey);
    emscripten_set_touchstart_callback(kCanvas, this, false, &OnTouch);
    emscripten_set_touchmove_callback(kCanvas, this, false, &OnTouch);
    emscripten_set_touchend_callback(kCanvas, this, false, &OnTouch);
    emscripten_set_touchcancel_callback(kCanvas, this, false, &OnTouch);
    emscripten_set_mousedown_callback(kCanvas, this, false, &OnMouse);
    // A press may end outside the canvas; its release still counts.
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, false, &OnMouse);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, false, &OnMouse);
    emscripten_set_blur_callback(window, this, false, &OnBlur);
    emscripten_set_visibilitychange_callback(this, false, &OnVisibility);
}

WebInput::~WebInput() {
    // This clears the listeners of the whole program, not just those of this object, so it suits a
    // single WebInput at a time.
    emscripten_html5_remove_all_event_listeners();
}

EM_BOOL WebInput::OnKey(int type, const EmscriptenKeyboardEvent* event, void* self) {
    // Keys with a modifier belong to the browser (reload, find, zoom).
    if (event->ctrlKey || event->altKey || event->metaKey) return EM_FALSE;
    const Key key = KeyFromWebKey(event->key);
    if (key == Key::Unknown) return EM_FALSE;
    // Held keys repeat at the system's rate; the game does its own repeat.
    if (event->repeat) return EM_TRUE;
    const Delivery delivery(Self(self).hooks_);
    if (type == EMSCRIPTEN_EVENT_KEYDOWN) {
        Self(self).keys_.KeyDown(key);
    } else {
        Self(self).keys_.KeyUp(key);
    }
    return EM_TRUE;  // arrows and space would scroll the page
}

EM_BOOL WebInput::OnTouch(int type, const EmscriptenTouchEvent* event, void* self) {
    WebInput& input = Self(self);
    const Delivery delivery(input.hooks_);
    for (int i = 0; i < event->numTouches; ++i) {
        const EmscriptenTouchPoint& touch = event->touches[i];
        if (!touch.isChanged) continue;
        const Vec2 at = input.ToCanvas(touch.clientX, touch.clientY);
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
            auto [entry, added] =
                input.fingers_.try_emplace(touch.identifier, input.gestures_, input.nextFinger_);
            if (added) ++input.nextFinger_;
            entry->second.Press(input.scene_, input.camera_, at.x, at.y);
            continue;
        }
        const auto found = input.fingers_.find(touch.identifier);
        if (found == input.fingers_.end()) continue;
        if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
            found->second.Move(at.x, at.y);
            continue;
        }
        if (type == EMSCRIPTEN_EVENT_TOUCHEND) {
            found->second.Release(input.scene_, input.camera_, at.x, at.y);
        } else {
            found->second.Cancel();
        }
        input.fingers_.erase(found);
    }
    return EM_TRUE;  // no scrolling, zooming, long-press menu or emulated mouse events
}

EM_BOOL WebInput::OnMouse(int type, const EmscriptenMouseEvent* event, void* self) {
    if (event->button != 0) return EM_FALSE;
    WebInput& input = Self(self);
    // The pointer moving with no button down changes nothing.
    std::optional<Delivery> delivery;
    if (type != EMSCRIPTEN_EVENT_MOUSEMOVE || input.mouse_.Holding())
        delivery.emplace(input.hooks_);
    const Vec2 at = input.ToCanvas(event->clientX, event->clientY);
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
        input.mouse_.Press(input.scene_, input.camera_, at.x, at.y);
        return EM_TRUE;
    }
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
        input.mouse_.Move(at.x, at.y);
        return EM_FALSE;
    }
    if (input.mouse_.Holding()) input.mouse_.Release(input.scene_, input.camera_, at.x, at.y);
    return EM_FALSE;
}

EM_BOOL WebInput::OnBlur(int, const EmscriptenFocusEvent*, void* self) {
    const Delivery delivery(Self(self).hooks_);
    Self(self).ReleaseAll();
    return EM_FALSE;
}

EM_BOOL WebInput::OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* self) {
    const Delivery delivery(Self(self).hooks_);
    if (event->hidden) Self(self).ReleaseAll();
    return EM_FALSE;
}

// Ends keys, mouse and fingers together, because their own release events may not arrive once the
// page has lost focus. The pointers are cancelled, not released, before the map is emptied.
void WebInput::ReleaseAll() {
    keys_.FocusLost();
    mouse_.Cancel();
    for (auto& [finger, pointer] : fingers_)
        pointer.Cancel();
    fingers_.clear();
}

bool WebInput::HoldingPointer() const {
    if (mouse_.Holding()) return true;
    for (const auto& [finger, pointer] : fingers_) {
        if (pointer.Holding()) return true;
    }
    return false;
}

// Converts in two steps: the page's function maps the client position first, then the fit for
// width_ by height_ maps that into the game's canvas.
Vec2 WebInput::ToCanvas(long clientX, long clientY) const {
    float buffer[2] = {};
    boxfall_client_to_canvas(static_cast<double>(clientX), static_cast<double>(clientY), buffer);
    return raster::FitCanvas(width_, height_).ToCanvas({buffer[0], buffer[1]});
}

}  // namespace engine::web
