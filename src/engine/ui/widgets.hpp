#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/component.hpp"
#include "engine/scene/math.hpp"

namespace engine {

enum class TextAlign { Left, Center, Right };

/// A text widget; `fontSize` is in canvas pixels at scale 1.
class UIText : public Component {
public:
    bool TakesFrameSteps() const override { return false; }
    std::string text;
    float fontSize = 32.0f;
    /// World units at scale 1; a wider text is drawn smaller. 0: no limit.
    float maxWidth = 0.0f;
    Color color = kOpaqueWhite;
    TextAlign align = TextAlign::Center;
    int layer = 100;
};

/// An image widget: a rounded panel of `color`, or the look named by `look` when set.
class UIImage : public Component {
public:
    bool TakesFrameSteps() const override { return false; }
    std::string look;
    int variant = 0;
    Vec2 size{1.0f, 1.0f};  ///< world units at scale 1
    Color color = kOpaqueWhite;
    int layer = 100;
};

/// A button: a hit area of `size` world units centred on its object. `onClick` runs on a
/// press and release inside it; `onPress`/`onRelease` serve held controls.
class UIButton : public Component {
public:
    bool TakesFrameSteps() const override { return false; }
    Vec2 size{1.0f, 1.0f};
    int layer = 100;
    bool interactable = true;
    bool preferredFocus = false;  ///< the keyboard's first choice on its screen
    std::function<void()> onClick;
    std::function<void()> onPress;
    std::function<void()> onRelease;

    void Press() const {
        if (onPress) onPress();
    }
    void Release(bool inside) const {
        if (onRelease) onRelease();
        if (inside && onClick) onClick();
    }
};

/// Records animation triggers by name; the backend may play an animation for them.
class Animator : public Component {
public:
    bool TakesFrameSteps() const override { return false; }
    void SetTrigger(const std::string& name) { triggers.push_back(name); }
    std::vector<std::string> triggers;
};

}  // namespace engine
