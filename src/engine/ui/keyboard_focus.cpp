/*
 * Keeps one button focused for play without a pointer, moves that focus by direction and clicks
 * it. The stored reference is only a candidate: each use checks it against the buttons clickable
 * at that moment, so one that is covered or disabled stops counting as focused without any notice.
 * It is not cleared then, so it counts again once the button is back in the list.
 */
#include "engine/ui/keyboard_focus.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/render/camera.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"

namespace engine {

namespace {

struct Target {
    UIButton* button;
    Vec2 at;  ///< canvas centre
};

// A button with neither callback is no focus target, yet it still counts when the top layer is
// determined below.
bool Clickable(const UIButton& button) {
    return button.interactable && button.IsActive() && (button.onClick || button.onPress);
}

// The clickable buttons of the topmost layer of buttons that take the pointer, in scene
// order. A cover with nothing to click on top (an advertisement before its Close is offered)
// leaves nothing to focus, as it leaves nothing to click.
std::vector<UIButton*> Focusable(const Scene& scene) {
    // The top layer must be known before any button is picked, hence two passes. With a
    // callback-less cover on layer 10 over buttons on layer 5, top is 10 and the list stays empty.
    int top = std::numeric_limits<int>::min();
    scene.ForEach<UIButton>([&](UIButton& button) {
        if (button.interactable && button.IsActive()) top = std::max(top, button.layer);
    });
    std::vector<UIButton*> buttons;
    scene.ForEach<UIButton>([&](UIButton& button) {
        if (Clickable(button) && button.layer == top) buttons.push_back(&button);
    });
    return buttons;
}

Vec2 Centre(const UIButton& button, const Scene& scene, const Camera& camera) {
    return camera.WorldToScreen(button.Object().WorldPosition(), scene.ScreenWidth(),
                                scene.ScreenHeight());
}

}  // namespace

UIButton* KeyboardFocus::Current(const Scene& scene) const {
    UIButton* focused = focused_.Get();
    if (focused == nullptr) return nullptr;
    const std::vector<UIButton*> buttons = Focusable(scene);
    return std::find(buttons.begin(), buttons.end(), focused) != buttons.end() ? focused : nullptr;
}

UIButton* KeyboardFocus::FocusDefault(const Scene& scene) {
    const std::vector<UIButton*> buttons = Focusable(scene);
    if (buttons.empty()) return nullptr;
    // The first preferred button in attachment order wins; without one, the first in the list
    // does.
    auto preferred = std::find_if(buttons.begin(), buttons.end(),
                                  [](const UIButton* b) { return b->preferredFocus; });
    UIButton* chosen = preferred != buttons.end() ? *preferred : buttons.front();
    focused_ = RefTo(*chosen);
    return chosen;
}

void KeyboardFocus::Move(const Scene& scene, const Camera& camera, int dx, int dy) {
    UIButton* from = Current(scene);
    // With nothing focused, the first move only shows the default focus and its direction is
    // ignored.
    if (from == nullptr) {
        FocusDefault(scene);
        return;
    }
    const std::vector<UIButton*> buttons = Focusable(scene);
    const Vec2 origin = Centre(*from, scene, camera);
    UIButton* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (UIButton* button : buttons) {
        if (button == from) continue;
        const Vec2 at = Centre(*button, scene, camera);
        // Distance in the direction of travel, negative behind. It expects one of dx and dy to be
        // 0 and the other 1 or -1.
        const float along =
            (at.x - origin.x) * static_cast<float>(dx) + (at.y - origin.y) * static_cast<float>(dy);
        if (along <= 1.0f) continue;  // not in that direction
        const float across = dx != 0 ? std::fabs(at.y - origin.y) : std::fabs(at.x - origin.x);
        // Straight ahead wins over nearer buttons off to the side.
        const float score = along + 2.0f * across;
        // Moving right from (100, 100), a button at (200, 100) scores 100 and a nearer one at
        // (150, 140) scores 50 + 80 = 130, so the first wins. Equal scores keep the earlier
        // button.
        if (score < bestScore) {
            bestScore = score;
            best = button;
        }
    }
    // With no candidate that way the focus stays put; it does not wrap around.
    if (best != nullptr) focused_ = RefTo(*best);
}

bool KeyboardFocus::Activate(const Scene& scene) {
    UIButton* button = Current(scene);
    // Without a current focus, the default button is focused and clicked in the same call.
    if (button == nullptr) button = FocusDefault(scene);
    if (button == nullptr) return false;
    button->Press();
    button->Release(true);
    return true;
}

}  // namespace engine
