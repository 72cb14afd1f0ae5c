#pragma once
#include <string>
#include <vector>

#include "engine/scene/math.hpp"
#include "engine/ui/widgets.hpp"

namespace engine {

class Scene;
class Camera;
class UIButton;

/// One thing to paint, in canvas pixels (origin top left, y down), centred on (x, y). A
/// text's width, when above 0, is the most it may take: a wider text is drawn smaller.
struct DrawItem {
    enum class Kind { Sprite, Image, Text };
    Kind kind = Kind::Sprite;
    std::string look;
    int variant = 0;
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    Color color = kOpaqueWhite;
    Color tint = kOpaqueWhite;
    std::string text;
    float fontSize = 0.0f;
    TextAlign align = TextAlign::Center;
    int layer = 0;
};

/// Everything visible, back to front: by layer, then in hierarchy order.
std::vector<DrawItem> BuildDrawList(const Scene& scene, const Camera& camera);

/// The topmost interactable button active under a canvas point, or none.
UIButton* HitTest(const Scene& scene, const Camera& camera, float canvasX, float canvasY);

}  // namespace engine
