#include "engine/ui/input.hpp"

#include <cmath>

#include "engine/render/camera.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"

namespace engine {

Key KeyFromName(std::string_view name) {
    struct Entry {
        std::string_view name;
        Key key;
    };
    static constexpr Entry kKeys[] = {
        {"left", Key::Left}, {"right", Key::Right}, {"up", Key::Up},       {"down", Key::Down},
        {"x", Key::X},       {"c", Key::C},         {"shift", Key::Shift}, {"escape", Key::Escape},
        {"p", Key::P},       {"enter", Key::Enter}, {"space", Key::Space},
    };
    for (const Entry& entry : kKeys) {
        if (entry.name == name) return entry.key;
    }
    return Key::Unknown;
}

void PointerInput::Press(const Scene& scene, const Camera& camera, float canvasX, float canvasY) {
    Cancel();
    if (UIButton* button = HitTest(scene, camera, canvasX, canvasY)) {
        pressed_ = RefTo(*button);
        button->Press();
    }
}

void PointerInput::Release(const Scene& scene, const Camera& camera, float canvasX, float canvasY) {
    Ref<UIButton> pressed = pressed_;
    pressed_ = {};
    if (!pressed) return;
    const bool inside = HitTest(scene, camera, canvasX, canvasY) == pressed.Get();
    pressed->Release(inside);
}

void PointerInput::Cancel() {
    Ref<UIButton> pressed = pressed_;
    pressed_ = {};
    if (pressed) pressed->Release(false);
}

}  // namespace engine
