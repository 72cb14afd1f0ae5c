#pragma once
#include <functional>
#include <string>

#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"
#include "engine/ui/widgets.hpp"

/// Scene building in canvas pixels (720 x 1280, origin top left, y down), turned into world
/// units (100 pixels each, y up, origin at the canvas centre).
engine::Vec3 Px(float x, float y);
engine::Vec2 PxSize(float width, float height);

namespace palette {
constexpr engine::Color kText{240, 244, 250, 255};
constexpr engine::Color kMuted{150, 162, 186, 255};
constexpr engine::Color kAccent{255, 196, 58, 255};
constexpr engine::Color kPanel{24, 30, 48, 235};
constexpr engine::Color kScreen{22, 27, 44, 255};  ///< the screens over everything, opaque
constexpr engine::Color kButton{58, 92, 178, 255};
constexpr engine::Color kButtonAlt{48, 58, 86, 255};
constexpr engine::Color kGood{46, 170, 110, 255};
constexpr engine::Color kDanger{206, 64, 74, 255};
constexpr engine::Color kShade{6, 8, 16, 170};
}  // namespace palette

/// Layers, back to front.
namespace layers {
constexpr int kBackground = -100;
constexpr int kBoard = 0;
constexpr int kBoxes = 10;
constexpr int kHud = 100;
constexpr int kHudText = 110;
constexpr int kMenuShade = 200;
constexpr int kMenu = 210;
constexpr int kMenuText = 220;
constexpr int kOverlayShade = 300;  ///< screens over the menus: settings, records, level cards
constexpr int kOverlay = 310;
constexpr int kOverlayText = 320;
constexpr int kFocusRing = 800;  ///< above the menus, below the advertisements
}  // namespace layers

class WidgetBuilder {
public:
    explicit WidgetBuilder(engine::Scene& scene) : scene_(scene) {}

    /// The scene the widgets go into; what their buttons act on is found through it.
    engine::Scene& GetScene() const { return scene_; }

    /// An empty group object; `visible` sets its active flag.
    engine::GameObject& Group(const std::string& name, engine::GameObject* parent,
                              bool visible = true);
    engine::UIText& Text(engine::GameObject* parent, const std::string& name, float x, float y,
                         const std::string& text, float fontSize,
                         engine::Color color = palette::kText, int layer = layers::kHudText,
                         engine::TextAlign align = engine::TextAlign::Center);
    engine::UIImage& Image(engine::GameObject* parent, const std::string& name, float x, float y,
                           float width, float height, const std::string& look, engine::Color color,
                           int layer = layers::kHud);
    /// A button with a label; `onClick` runs on a press and release inside it.
    engine::UIButton& Button(engine::GameObject* parent, const std::string& name, float x, float y,
                             float width, float height, const std::string& label,
                             engine::Color color, std::function<void()> onClick,
                             int layer = layers::kHud);
    /// A modal menu: a full-screen shade that swallows clicks, a panel and a title.
    engine::GameObject& Menu(engine::GameObject* parent, const std::string& name,
                             const std::string& title, float panelHeight);
    /// A screen over everything else (hidden until opened): a shade that swallows clicks, a
    /// panel of `panelHeight` around canvas y `centreY`, a title `titleY`, and a BACK button
    /// at the top left that runs `back`, when there is one.
    engine::GameObject& Overlay(engine::GameObject* parent, const std::string& name,
                                const std::string& title, float panelHeight, float centreY,
                                float titleY, std::function<void()> back = nullptr);
    /// A button showing the icon `look` instead of a label.
    engine::UIButton& IconButton(engine::GameObject* parent, const std::string& name, float x,
                                 float y, float size, const std::string& look,
                                 std::function<void()> onClick, int layer = layers::kHud);

private:
    engine::Scene& scene_;
};
