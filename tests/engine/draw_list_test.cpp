/*
 * Builds small scenes on a fixed canvas and checks the way between world space and the screen:
 * which items are drawn, in what order and at which pixels, which button lies under a pixel, and
 * where a pointer's press, move and release go. CanvasFixture supplies the scene, a camera and
 * helpers that add sprites and buttons. Positions are set in world units, while draw items and
 * pointer input use canvas pixels, so its Canvas function converts. The last test covers the names
 * and labels of keys and needs no scene.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/camera.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/ui/input.hpp"
#include "engine/ui/widgets.hpp"
#include "engine_fixture.hpp"

namespace {

using engine::GameObject;
using engine::UIButton;
using engine::Vec2;
using engine::Vec3;

/// A 720 x 1280 canvas seen by a camera of half-height 6.4: 100 canvas pixels per unit.
struct CanvasFixture : engine_test::SceneFixture {
    GameObject& cameraObject = scene.CreateObject("camera");
    engine::Camera& camera = cameraObject.AddComponent<engine::Camera>();

    GameObject& Sprite(const std::string& look, int layer, GameObject* parent = nullptr) {
        GameObject& object = scene.CreateObject(look, parent);
        object.AddComponent<engine::SpriteRenderer>([&](engine::SpriteRenderer& s) {
            s.look = look;
            s.layer = layer;
        });
        return object;
    }
    // Position and size are in world units, with the position at the centre: a size of {2, 2} at
    // {1, 0} covers x from 0 to 2 and y from -1 to 1. With a parent the position is local to it;
    // the panels used here are not moved, so local and world agree.
    UIButton& Button(const std::string& name, Vec2 at, Vec2 size, int layer,
                     GameObject* parent = nullptr) {
        GameObject& object = scene.CreateObject(name, parent);
        object.SetLocalPosition({at.x, at.y, 0.0f});
        return object.AddComponent<UIButton>([&](UIButton& b) {
            b.size = size;
            b.layer = layer;
        });
    }
    std::vector<std::string> DrawnLooks() const {
        std::vector<std::string> looks;
        for (const engine::DrawItem& item : engine::BuildDrawList(scene, camera))
            looks.push_back(item.kind == engine::DrawItem::Kind::Text ? "text:" + item.text
                                                                      : item.look);
        return looks;
    }
    // Holds only while the camera stays at the origin, as it takes no camera position. World y
    // points up and canvas y down, hence the minus: {1.5, -1.5} becomes {510, 790}.
    static Vec2 Canvas(Vec2 world) {
        return {360.0f + 100.0f * world.x, 640.0f - 100.0f * world.y};
    }
};

TEST(DrawList, BackToFrontByLayerThenHierarchyLeavingOutInactive) {
    CanvasFixture f;
    GameObject& back = f.Sprite("back", 0);
    f.Sprite("front", 10);
    f.Sprite("backChild", 0, &back);  // made after "front" but drawn in back's subtree
    // The child's own flag stays on here, so it is left out only because of its parent; hiddenSelf
    // below covers an object's own flag.
    GameObject& hiddenParent = f.scene.CreateObject("hiddenParent");
    f.Sprite("hiddenChild", 0, &hiddenParent);
    hiddenParent.SetActive(false);
    f.Sprite("hiddenSelf", 0).SetActive(false);
    f.scene.CreateObject("panel").AddComponent<engine::UIImage>([](engine::UIImage& i) {
        i.look = "panel";
        i.layer = 50;
    });
    f.scene.CreateObject("label").AddComponent<engine::UIText>([](engine::UIText& t) {
        t.text = "Score";
        t.layer = 100;
    });
    // Made last yet expected first: the layer outranks creation order.
    f.Sprite("under", -5);

    EXPECT_EQ(f.DrawnLooks(), (std::vector<std::string>{"under", "back", "backChild", "front",
                                                        "panel", "text:Score"}));
}

// x and y are where the object's position lands, not a corner, so scale changes only width and
// height: the row scaled by 2 and 0.5 sits at (0, 1280) whatever its 200 x 50 size.
struct PlacementCase {
    Vec3 camera;
    Vec3 world;
    Vec3 scale;
    float x, y, width, height;
};

// A row's position follows from the offset to the camera: camera (1, 2) and world (0, 0) give 360
// + 100 * (0 - 1) = 260 and 640 - 100 * (0 - 2) = 840. A negative scale still gives a positive
// size, as the row with scale x of -1 and width 100 shows.
TEST(DrawList, WorldUnitsMapToCanvasPixelsWithYDown) {
    const PlacementCase cases[] = {
        {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}, 360, 640, 100, 100},
        {{0, 0, 0}, {1, 0, 0}, {1, 1, 1}, 460, 640, 100, 100},
        {{0, 0, 0}, {0, 1, 0}, {1, 1, 1}, 360, 540, 100, 100},
        {{0, 0, 0}, {-3.6f, -6.4f, 0}, {2, 0.5f, 1}, 0, 1280, 200, 50},
        {{0, 0, 0}, {3.6f, 6.4f, 0}, {-1, 1, 1}, 720, 0, 100, 100},
        {{1, 2, 0}, {1, 2, 0}, {1, 1, 1}, 360, 640, 100, 100},
        {{1, 2, 0}, {0, 0, 0}, {1, 1, 1}, 260, 840, 100, 100},
    };
    for (const PlacementCase& row : cases) {
        CanvasFixture f;
        f.cameraObject.SetLocalPosition(row.camera);
        GameObject& sprite = f.Sprite("box", 0);
        sprite.SetLocalPosition(row.world);
        sprite.SetLocalScale(row.scale);
        const std::vector<engine::DrawItem> items = engine::BuildDrawList(f.scene, f.camera);
        ASSERT_EQ(items.size(), 1u);
        const engine::DrawItem& item = items[0];
        const std::string name =
            "camera (" + std::to_string(row.camera.x) + ", " + std::to_string(row.camera.y) +
            "), world (" + std::to_string(row.world.x) + ", " + std::to_string(row.world.y) + ")";
        EXPECT_NEAR(item.x, row.x, 1e-3f) << name;
        EXPECT_NEAR(item.y, row.y, 1e-3f) << name;
        EXPECT_NEAR(item.width, row.width, 1e-3f) << name;
        EXPECT_NEAR(item.height, row.height, 1e-3f) << name;
    }
}

TEST(HitTest, TheTopmostActiveInteractableButtonUnderThePointWins) {
    CanvasFixture f;
    f.Button("high", {1, 0}, {2, 2}, 200);  // made first, but on a higher layer
    f.Button("low", {0, 0}, {4, 4}, 100);
    f.Button("lowLater", {-1, 0}, {2, 2}, 100);
    // panelA is created before panelB, and that order, not the order in which their buttons are
    // added, decides which button is on top at {0, 4}.
    GameObject& panelA = f.scene.CreateObject("panelA");
    GameObject& panelB = f.scene.CreateObject("panelB");
    f.Button("onB", {0, 4}, {2, 2}, 100, &panelB);
    // Made last, but panelA's subtree is drawn before panelB's: onB lies above it.
    f.Button("underA", {0, 4}, {2, 2}, 100, &panelA);
    // This button and the next lie over "low" on a higher layer. Points on them must reach "low",
    // so an inactive or non-interactable button neither wins nor blocks what is beneath it.
    f.Button("hidden", {0, -1.5f}, {1, 1}, 300).Object().SetActive(false);
    f.Button("disabled", {1.5f, -1.5f}, {1, 1}, 300).interactable = false;

    struct Case {
        Vec2 world;
        const char* expected;  ///< "" for none
    };
    const Case cases[] = {
        {{1.5f, 0}, "high"}, {{-1.5f, 0}, "lowLater"}, {{0.5f, 1.5f}, "low"}, {{0, 4}, "onB"},
        {{0, -1.5f}, "low"}, {{1.5f, -1.5f}, "low"},   {{3, 0}, ""},          {{0, 5.5f}, ""},
    };
    for (const Case& row : cases) {
        const Vec2 at = CanvasFixture::Canvas(row.world);
        const UIButton* hit = engine::HitTest(f.scene, f.camera, at.x, at.y);
        const std::string name = hit != nullptr ? hit->Object().Name() : "";
        EXPECT_EQ(name, row.expected) << "at world (" << row.world.x << ", " << row.world.y << ")";
    }
}

// The button that takes the press also gets the release, wherever the pointer lifts, unless it has
// been destroyed; a click needs the release to be inside it too. A press outside leaves nothing to
// release, so lifting over a button afterwards does nothing.
TEST(PointerInput, APressAndReleaseInsideClicks) {
    enum class Between { Nothing, Deactivate, Destroy };
    struct Case {
        const char* name;
        Vec2 press;
        Vec2 release;
        Between between;
        int presses, releases, clicks, otherClicks;
    };
    const Case cases[] = {
        {"inside then inside", {0, 0}, {0.5f, 0.5f}, Between::Nothing, 1, 1, 1, 0},
        {"inside then outside", {0, 0}, {2, 0}, Between::Nothing, 1, 1, 0, 0},
        {"outside then inside", {2, 0}, {0, 0}, Between::Nothing, 0, 0, 0, 0},
        {"inside then on another button", {0, 0}, {0, 4}, Between::Nothing, 1, 1, 0, 0},
        {"hidden while held", {0, 0}, {0, 0}, Between::Deactivate, 1, 1, 0, 0},
        {"destroyed while held", {0, 0}, {0, 0}, Between::Destroy, 1, 0, 0, 0},
    };
    for (const Case& row : cases) {
        CanvasFixture f;
        int presses = 0;
        int releases = 0;
        int clicks = 0;
        int otherClicks = 0;
        UIButton& ok = f.Button("ok", {0, 0}, {2, 2}, 100);
        ok.onPress = [&] { ++presses; };
        ok.onRelease = [&] { ++releases; };
        ok.onClick = [&] { ++clicks; };
        f.Button("other", {0, 4}, {2, 2}, 100).onClick = [&] { ++otherClicks; };

        engine::PointerInput pointer;
        const Vec2 press = CanvasFixture::Canvas(row.press);
        const Vec2 release = CanvasFixture::Canvas(row.release);
        pointer.Press(f.scene, f.camera, press.x, press.y);
        // A button hidden while held still hears the release but gets no click, even though the
        // pointer lifts at the same place.
        if (row.between == Between::Deactivate) ok.Object().SetActive(false);
        // After Destroy the release must run none of the button's callbacks, which gives 1 press,
        // 0 releases and 0 clicks.
        if (row.between == Between::Destroy) ok.Object().Destroy();
        pointer.Release(f.scene, f.camera, release.x, release.y);

        EXPECT_EQ(presses, row.presses) << row.name;
        EXPECT_EQ(releases, row.releases) << row.name;
        EXPECT_EQ(clicks, row.clicks) << row.name;
        EXPECT_EQ(otherClicks, row.otherClicks) << row.name;
        EXPECT_FALSE(pointer.Holding()) << row.name;
    }
}

// A pointer that went down beside every button belongs to the gestures until it lifts.
class GestureLog : public engine::GestureHandler {
public:
    void PointerDown(int pointer, Vec2 at) override { Write("down", pointer, at); }
    void PointerMove(int pointer, Vec2 at) override { Write("move", pointer, at); }
    void PointerUp(int pointer, Vec2 at) override { Write("up", pointer, at); }
    // A cancel comes without a position, so {} is written and the entry ends in "@0,0".
    void PointerCancel(int pointer) override { Write("cancel", pointer, {}); }
    std::vector<std::string> log;

private:
    void Write(const char* what, int pointer, Vec2 at) {
        log.push_back(std::string(what) + ":" + std::to_string(pointer) + "@" +
                      std::to_string(static_cast<int>(at.x)) + "," +
                      std::to_string(static_cast<int>(at.y)));
    }
};

TEST(PointerInput, APressBesideEveryButtonIsAGestureUntilItLifts) {
    CanvasFixture f;
    int clicks = 0;
    f.Button("ok", {0, 0}, {2, 2}, 100).onClick = [&] { ++clicks; };
    GestureLog gestures;
    engine::PointerInput finger(&gestures, 3);
    finger.Press(f.scene, f.camera, 100, 100);  // beside the button
    EXPECT_TRUE(finger.Holding());
    finger.Move(360, 640);                        // over the button: still the gesture
    finger.Release(f.scene, f.camera, 360, 640);  // no click
    finger.Press(f.scene, f.camera, 360, 640);    // on the button: no gesture
    // Leaving the button while held does not lose the click: only the place of the release counts.
    finger.Move(100, 100);
    finger.Release(f.scene, f.camera, 360, 640);
    finger.Press(f.scene, f.camera, 50, 50);
    finger.Cancel();
    const std::vector<std::string> expected{"down:3@100,100", "move:3@360,640", "up:3@360,640",
                                            "down:3@50,50", "cancel:3@0,0"};
    EXPECT_EQ(gestures.log, expected);
    EXPECT_EQ(clicks, 1);
    engine::PointerInput plain;  // no gesture handler: a press beside the buttons does nothing
    plain.Press(f.scene, f.camera, 100, 100);
    EXPECT_FALSE(plain.Holding());
}

TEST(Keys, EveryKeyHasANameThatReadsBackAndALabel) {
    // Key::Unknown serves as the end of the range, so the keys must be numbered from 0 without
    // gaps below it.
    for (int i = 0; i < static_cast<int>(engine::Key::Unknown); ++i) {
        const auto key = static_cast<engine::Key>(i);
        const std::string name(engine::KeyName(key));
        EXPECT_FALSE(name.empty()) << i;
        EXPECT_EQ(engine::KeyFromName(name), key) << name;
        EXPECT_FALSE(engine::KeyLabel(key).empty()) << name;
        // rfind with start 0 can only match at the beginning, so this is a prefix test: pad keys,
        // and no others, have names starting with "pad-".
        EXPECT_EQ(engine::IsPadKey(key), name.rfind("pad-", 0) == 0) << name;
    }
    // A name that no key has reads back as Unknown, and Unknown itself has an empty name, which is
    // why the loop above stops before it.
    EXPECT_EQ(engine::KeyFromName("f1"), engine::Key::Unknown);
    EXPECT_EQ(engine::KeyName(engine::Key::Unknown), "");
}

}  // namespace
