/*
 * Creates UI objects from layout positions given in canvas pixels, converting them to world units
 * on the way. Text and Image each make one object, and Button combines an image, an optional label
 * and the clickable part. IconButton, Overlay and Menu are assembled from those. Parts made for a
 * larger widget are named from its name plus a suffix, such as "Label" or "Panel".
 */
#include "scene/widget_builder.hpp"

#include <algorithm>

// The canvas centre (360, 640) becomes the world origin, 100 pixels make one unit, and y is
// flipped because pixels count downwards. So (460, 540) becomes (1, 1), and the top left corner
// becomes (-3.6, 6.4).
engine::Vec3 Px(float x, float y) {
    return {(x - 360.0f) / 100.0f, (640.0f - y) / 100.0f, 0.0f};
}

// Sizes are scaled only, with no offset or flip: 130 by 64 becomes 1.3 by 0.64.
engine::Vec2 PxSize(float width, float height) {
    return {width / 100.0f, height / 100.0f};
}

namespace {
engine::GameObject& Place(engine::Scene& scene, engine::GameObject* parent, const std::string& name,
                          float x, float y) {
    engine::GameObject& object = scene.CreateObject(name, parent);
    // Set in world space, so a child's x and y are canvas pixels too, not offsets from its parent.
    object.SetWorldPosition(Px(x, y));
    return object;
}
}  // namespace

// A group is given no position or picture; it is there to show or hide its children together.
engine::GameObject& WidgetBuilder::Group(const std::string& name, engine::GameObject* parent,
                                         bool visible) {
    engine::GameObject& group = scene_.CreateObject(name, parent);
    group.SetActive(visible);
    return group;
}

engine::UIText& WidgetBuilder::Text(engine::GameObject* parent, const std::string& name, float x,
                                    float y, const std::string& text, float fontSize,
                                    engine::Color color, int layer, engine::TextAlign align) {
    return Place(scene_, parent, name, x, y).AddComponent<engine::UIText>([&](engine::UIText& t) {
        t.text = text;
        t.fontSize = fontSize;
        t.color = color;
        t.layer = layer;
        t.align = align;
    });
}

engine::UIImage& WidgetBuilder::Image(engine::GameObject* parent, const std::string& name, float x,
                                      float y, float width, float height, const std::string& look,
                                      engine::Color color, int layer) {
    return Place(scene_, parent, name, x, y).AddComponent<engine::UIImage>([&](engine::UIImage& i) {
        i.look = look;
        i.size = PxSize(width, height);
        i.color = color;
        i.layer = layer;
    });
}

engine::UIButton& WidgetBuilder::Button(engine::GameObject* parent, const std::string& name,
                                        float x, float y, float width, float height,
                                        const std::string& label, engine::Color color,
                                        std::function<void()> onClick, int layer) {
    // The image and the button share one object, so callers can get the face from the button's
    // Object() and change its look or colour.
    engine::UIImage& face = Image(parent, name, x, y, width, height, "button", color, layer);
    engine::GameObject& object = face.Object();
    // An empty label creates no text object, and skipping it also keeps a zero length out of the
    // division below.
    if (!label.empty()) {
        // Short buttons and long labels get a smaller font so the label stays inside.
        const float byHeight = height >= 90.0f ? 40.0f : 30.0f;
        // The smaller of the two limits wins. "CONTROLLER" on a button 200 wide and 72 high gets
        // 1.15 * 200 / 10 = 23 instead of 30.
        const float byWidth = 1.15f * width / static_cast<float>(label.size());
        Text(&object, name + "Label", x, y, label, std::min(byHeight, byWidth), palette::kText,
             layer + 5);
    }
    return object.AddComponent<engine::UIButton>([&](engine::UIButton& b) {
        b.size = PxSize(width, height);
        b.layer = layer;
        b.onClick = std::move(onClick);
    });
}

engine::GameObject& WidgetBuilder::Overlay(engine::GameObject* parent, const std::string& name,
                                           const std::string& title, float panelHeight,
                                           float centreY, float titleY,
                                           std::function<void()> back) {
    // Created hidden; whoever opens the screen has to activate it.
    engine::GameObject& screen = Group(name, parent, false);
    // Covers the whole 720 by 1280 canvas and has no click action.
    engine::UIButton& shade = Button(&screen, name + "Shade", 360, 640, 720, 1280, "",
                                     palette::kShade, nullptr, layers::kOverlayShade);
    // Button always sets the look "button", so it is replaced afterwards.
    shade.Object().GetComponent<engine::UIImage>()->look = "shade";
    Image(&screen, name + "Panel", 360, centreY, 700, panelHeight, "panel", palette::kScreen,
          layers::kOverlay);
    Text(&screen, name + "Title", 360, titleY, title, 56.0f, palette::kAccent,
         layers::kOverlayText);
    // Without a back action there is no BACK button. The test has to come before the move, which
    // gives the function away.
    if (back) {
        Button(&screen, name + "BackButton", 86.0f, titleY, 132.0f, 80.0f, "BACK",
               palette::kButtonAlt, std::move(back), layers::kOverlay + 2);
    }
    return screen;
}

engine::UIButton& WidgetBuilder::IconButton(engine::GameObject* parent, const std::string& name,
                                            float x, float y, float size, const std::string& look,
                                            std::function<void()> onClick, int layer) {
    // The empty label leaves the face free for the icon, which takes 56 percent of the size: a
    // button of 100 gets an icon of 56. The icon uses the layer a label would have had.
    engine::UIButton& button =
        Button(parent, name, x, y, size, size, "", palette::kButtonAlt, std::move(onClick), layer);
    Image(&button.Object(), name + "Icon", x, y, size * 0.56f, size * 0.56f, look, palette::kText,
          layer + 5);
    return button;
}

engine::GameObject& WidgetBuilder::Menu(engine::GameObject* parent, const std::string& name,
                                        const std::string& title, float panelHeight) {
    engine::GameObject& menu = Group(name, parent);
    engine::UIButton& shade = Button(&menu, name + "Shade", 360, 640, 720, 1280, "",
                                     palette::kShade, nullptr, layers::kMenuShade);
    shade.Object().GetComponent<engine::UIImage>()->look = "shade";
    // The panel is centred at y 600, so the title stays 70 pixels below its top edge at any
    // height. A panel 500 high starts at 350 and has its title at 420.
    const float top = 600.0f - panelHeight / 2.0f;
    Image(&menu, name + "Panel", 360, 600, 600, panelHeight, "panel", palette::kPanel,
          layers::kMenu);
    Text(&menu, name + "Title", 360, top + 70.0f, title, 56.0f, palette::kAccent,
         layers::kMenuText);
    return menu;
}
