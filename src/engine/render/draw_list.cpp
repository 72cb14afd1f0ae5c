/*
 * Flattens the scene's object tree into a painting order and finds the button under a point. Both
 * jobs walk depth first from Scene::Roots, skip inactive or destroyed subtrees, and size things
 * through Place, so drawing and hit testing use the same geometry. Layers decide first and walk
 * order breaks ties, in BuildDrawList by a stable sort and in HitTest by comparing layers as it
 * goes.
 */
#include "engine/render/draw_list.hpp"

#include <algorithm>
#include <cmath>

#include "engine/render/camera.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/scene/scene.hpp"

namespace engine {

namespace {

// Centre and size in canvas pixels; scaleY is the object's own vertical scale without ppu, kept
// for font sizes.
struct Placement {
    float x, y, width, height, scaleY;
};

// Absolute scales keep a mirrored object's size positive: 2 units at scale -1.5 and 50 pixels per
// unit give 150 pixels.
Placement Place(const GameObject& object, Vec2 size, const Camera& camera, const Scene& scene) {
    const Vec3 scale = object.WorldScale();
    const Vec2 at =
        camera.WorldToScreen(object.WorldPosition(), scene.ScreenWidth(), scene.ScreenHeight());
    const float ppu = camera.PixelsPerUnit(scene.ScreenHeight());
    return {at.x, at.y, size.x * std::fabs(scale.x) * ppu, size.y * std::fabs(scale.y) * ppu,
            std::fabs(scale.y)};
}

// Emits an object's own items before its children's, so on equal layers children are painted over
// their parent. Components of one object keep the order they were attached in.
void Collect(const GameObject& object, const Camera& camera, const Scene& scene,
             std::vector<DrawItem>& out) {
    // ActiveSelf is enough because the walk starts at the roots: an inactive ancestor has already
    // ended it.
    if (!object.ActiveSelf() || object.IsDestroyed()) return;
    for (const auto& component : object.Components()) {
        if (const auto* sprite = dynamic_cast<const SpriteRenderer*>(component.get())) {
            const Placement p = Place(object, sprite->size, camera, scene);
            out.push_back({DrawItem::Kind::Sprite,
                           sprite->look,
                           sprite->variant,
                           p.x,
                           p.y,
                           p.width,
                           p.height,
                           sprite->color,
                           sprite->tint,
                           {},
                           0.0f,
                           TextAlign::Center,
                           sprite->layer});
        } else if (const auto* image = dynamic_cast<const UIImage*>(component.get())) {
            const Placement p = Place(object, image->size, camera, scene);
            out.push_back({DrawItem::Kind::Image,
                           image->look,
                           image->variant,
                           p.x,
                           p.y,
                           p.width,
                           p.height,
                           image->color,
                           kOpaqueWhite,
                           {},
                           0.0f,
                           TextAlign::Center,
                           image->layer});
        } else if (const auto* text = dynamic_cast<const UIText*>(component.get())) {
            // Only the width limit is converted to pixels; the height stays 0. The font size below
            // is multiplied by the object's vertical scale but not by ppu, so it does not follow
            // the screen height.
            const Placement p = Place(object, {text->maxWidth, 0.0f}, camera, scene);
            out.push_back({DrawItem::Kind::Text,
                           {},
                           0,
                           p.x,
                           p.y,
                           p.width,
                           0.0f,
                           text->color,
                           kOpaqueWhite,
                           text->text,
                           text->fontSize * p.scaleY,
                           text->align,
                           text->layer});
        }
    }
    for (const GameObject* child : object.Children())
        Collect(*child, camera, scene, out);
}

// Buttons that take the pointer, in drawing order within a layer (hierarchy order).
void CollectButtons(const GameObject& object, std::vector<UIButton*>& out) {
    if (!object.ActiveSelf() || object.IsDestroyed()) return;
    for (const auto& component : object.Components()) {
        if (auto* button = dynamic_cast<UIButton*>(component.get())) {
            // A button that is not interactable is left out altogether, so it does not block one
            // beneath it.
            if (button->interactable) out.push_back(button);
        }
    }
    for (const GameObject* child : object.Children())
        CollectButtons(*child, out);
}

}  // namespace

std::vector<DrawItem> BuildDrawList(const Scene& scene, const Camera& camera) {
    std::vector<DrawItem> items;
    for (const GameObject* root : scene.Roots())
        Collect(*root, camera, scene, items);
    // The sort must be stable: items of equal layer keep the hierarchy order in which Collect
    // added them.
    std::stable_sort(items.begin(), items.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.layer < b.layer; });
    return items;
}

// Uses the button's own size, not that of an image on the same object. Returns null when no button
// contains the point.
UIButton* HitTest(const Scene& scene, const Camera& camera, float canvasX, float canvasY) {
    std::vector<UIButton*> buttons;
    for (const GameObject* root : scene.Roots())
        CollectButtons(*root, buttons);
    UIButton* best = nullptr;
    for (UIButton* button : buttons) {
        const Placement p = Place(button->Object(), button->size, camera, scene);
        // Edges count as inside: a button centred at x 100 with width 40 takes 80 to 120.
        const bool inside = std::fabs(canvasX - p.x) <= p.width / 2.0f &&
                            std::fabs(canvasY - p.y) <= p.height / 2.0f;
        // Later buttons on the same layer are drawn above earlier ones.
        if (inside && (best == nullptr || button->layer >= best->layer)) best = button;
    }
    return best;
}

}  // namespace engine
