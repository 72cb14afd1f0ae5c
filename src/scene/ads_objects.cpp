/*
 * Builds the ManagerAds object and, as its children, the panels on which advertisements appear,
 * each hidden at first. AddAds either makes one scripted screen or the three test overlays. In
 * both cases the component that makes the networks is added before ManagerAds, whose initializer
 * asks it for the primary and the fallback network. Panels stack their parts by layer: the
 * backdrop at the base, texts one above, the corner button two above and its label three above.
 */
#include "scene/ads_objects.hpp"

#include <functional>
#include <string>

#include "ads/manager_ads.hpp"
#include "ads/scripted_ads.hpp"
#include "ads/test_ad_overlays.hpp"
#include "ads/test_ads.hpp"
#include "engine/ui/widgets.hpp"
#include "scene/widget_builder.hpp"

namespace {

// The canvas in world units: 7.2 x 12.8, centred on the origin.
constexpr float kCanvasWidth = 7.2f;
constexpr float kCanvasHeight = 12.8f;
constexpr engine::Color kBackdrop{14, 16, 26, 250};
constexpr engine::Color kBannerStrip{228, 232, 240, 255};
constexpr engine::Color kBannerText{24, 30, 48, 255};
// The button's centre: with its size it reaches 3.35 to the right and 6.2 up, inside the canvas
// edges at 3.6 and 6.4.
constexpr engine::Vec3 kCornerButton{2.45f, 5.8f, 0.0f};
constexpr engine::Vec2 kCornerButtonSize{1.8f, 0.8f};

// Puts the text on a child object of its own, so that it can be placed relative to the parent and
// found by name.
void AddText(engine::Scene& scene, engine::GameObject& parent, const std::string& name,
             engine::Vec3 at, const std::string& text, float fontSize, engine::Color color,
             int layer) {
    engine::GameObject& object = scene.CreateObject(name, &parent);
    object.SetLocalPosition(at);
    object.AddComponent<engine::UIText>([&](engine::UIText& widget) {
        widget.text = text;
        widget.fontSize = fontSize;
        widget.color = color;
        widget.layer = layer;
    });
}

/// A full-screen panel whose button takes every click meant for the game beneath it.
engine::GameObject& AddFullScreenPanel(engine::Scene& scene, engine::GameObject& parent,
                                       const std::string& name, int layer) {
    engine::GameObject& panel = scene.CreateObject(name, &parent);
    panel.AddComponent<engine::UIImage>([&](engine::UIImage& image) {
        image.size = {kCanvasWidth, kCanvasHeight};
        image.color = kBackdrop;
        image.layer = layer;
    });
    // No onClick is set: the button is there just to catch clicks, so it has to cover the same
    // area as the image.
    panel.AddComponent<engine::UIButton>([&](engine::UIButton& button) {
        button.size = {kCanvasWidth, kCanvasHeight};
        button.layer = layer;
    });
    AddText(scene, panel, "Title", {0.0f, 1.6f, 0.0f}, "Test advertisement", 56.0f, palette::kText,
            layer + 1);
    return panel;
}

// The label doubles as the object's name. The callback is moved into the button, so the parameter
// is spent afterwards.
engine::GameObject& AddCornerButton(engine::Scene& scene, engine::GameObject& parent,
                                    const std::string& label, int layer,
                                    std::function<void()> onClick) {
    engine::GameObject& object = scene.CreateObject(label, &parent);
    object.SetLocalPosition(kCornerButton);
    object.AddComponent<engine::UIImage>([&](engine::UIImage& image) {
        image.size = kCornerButtonSize;
        image.color = palette::kButton;
        image.layer = layer + 2;
    });
    object.AddComponent<engine::UIButton>([&](engine::UIButton& button) {
        button.size = kCornerButtonSize;
        // Two above the panel, whose own button covers the whole canvas on the base layer and
        // would otherwise contend for the same click.
        button.layer = layer + 2;
        button.onClick = std::move(onClick);
    });
    AddText(scene, object, "Label", {}, label, 32.0f, palette::kText, layer + 3);
    return object;
}

engine::Ref<TestInterstitialOverlay> AddInterstitialOverlay(engine::Scene& scene,
                                                            engine::GameObject& parent) {
    const int layer = ad_layers::kInterstitial;
    engine::GameObject& panel = AddFullScreenPanel(scene, parent, "TestInterstitialAd", layer);
    AddText(scene, panel, "Body", {0.0f, 0.6f, 0.0f}, "Interstitial", 32.0f, palette::kMuted,
            layer + 1);
    auto& overlay = panel.AddComponent<TestInterstitialOverlay>();
    engine::Ref<TestInterstitialOverlay> ref = engine::RefTo(overlay);
    // The callback holds a Ref and looks the overlay up at click time, so a click after the
    // overlay is gone does nothing; a captured plain pointer would dangle.
    engine::GameObject& close = AddCornerButton(scene, panel, "Close", layer, [ref] {
        if (TestInterstitialOverlay* live = ref.Get()) live->Close();
    });
    // Hidden separately from the panel, so showing the panel does not by itself show the button;
    // the overlay gets a reference to it for that.
    close.SetActive(false);
    overlay.closeButton = close.Self();
    panel.SetActive(false);
    return ref;
}

engine::Ref<TestVideoOverlay> AddVideoOverlay(engine::Scene& scene, engine::GameObject& parent) {
    const int layer = ad_layers::kVideo;
    engine::GameObject& panel = AddFullScreenPanel(scene, parent, "TestVideoAd", layer);
    AddText(scene, panel, "Body", {0.0f, 0.6f, 0.0f}, "Rewarded video", 32.0f, palette::kMuted,
            layer + 1);
    // Starts empty; the overlay reaches this text through its countdown reference.
    AddText(scene, panel, "Countdown", {0.0f, -0.6f, 0.0f}, "", 44.0f, palette::kText, layer + 1);
    auto& overlay = panel.AddComponent<TestVideoOverlay>();
    // The child is looked up by name and used without a null test, so the name must stay the same
    // as the one given to AddText above.
    overlay.countdown = panel.FindChild("Countdown")->GetRef<engine::UIText>();
    engine::Ref<TestVideoOverlay> ref = engine::RefTo(overlay);
    // Unlike the interstitial's Close, this button is active from the start and appears together
    // with the panel.
    AddCornerButton(scene, panel, "Skip", layer, [ref] {
        if (TestVideoOverlay* live = ref.Get()) live->Skip();
    });
    panel.SetActive(false);
    return ref;
}

/// The banner: a strip one unit (100 pixels) tall along the bottom edge of the canvas.
engine::Ref<engine::GameObject> AddBannerStrip(engine::Scene& scene, engine::GameObject& parent) {
    engine::GameObject& strip = scene.CreateObject("TestBannerAd", &parent);
    // The position is the strip's centre: -6.4 + 0.5 = -5.9, so a strip one unit tall spans from
    // -6.4 to -5.4.
    strip.SetLocalPosition({0.0f, -kCanvasHeight / 2.0f + 0.5f, 0.0f});
    strip.AddComponent<engine::UIImage>([](engine::UIImage& image) {
        image.size = {kCanvasWidth, 1.0f};
        image.color = kBannerStrip;
        image.layer = ad_layers::kBanner;
    });
    AddText(scene, strip, "Label", {}, "Test banner", 30.0f, kBannerText, ad_layers::kBanner + 1);
    strip.SetActive(false);
    return strip.Self();
}

// What a scripted advertisement shows while it is on screen.
engine::Ref<engine::GameObject> AddScriptedScreen(engine::Scene& scene,
                                                  engine::GameObject& parent) {
    engine::GameObject& panel =
        AddFullScreenPanel(scene, parent, "ScriptedAd", ad_layers::kInterstitial);
    AddText(scene, panel, "Body", {0.0f, 0.6f, 0.0f}, "Scripted", 32.0f, palette::kMuted,
            ad_layers::kInterstitial + 1);
    panel.SetActive(false);
    return panel.Self();
}

}  // namespace

// Returns the scripted networks so that the caller can drive them, or null when the test
// advertisements are used. The component belongs to its object, so the caller must not delete it.
ScriptedAds* AddAds(engine::Scene& scene, const AdsSettings& settings, bool scripted) {
    engine::GameObject& object = scene.CreateObject("ManagerAds");
    if (scripted) {
        auto& networks = object.AddComponent<ScriptedAds>();
        // The screen is handed over before the networks are made from this component.
        networks.SetScreen(AddScriptedScreen(scene, object));
        object.AddComponent<ManagerAds>([&](ManagerAds& ads) {
            ads.Apply(settings);
            ads.primaryNetwork = networks.MakePrimaryNetwork();
            ads.fallbackNetwork = networks.MakeFallbackNetwork();
        });
        return &networks;
    }
    // The overlays come first because Configure takes references to them.
    const engine::Ref<TestInterstitialOverlay> interstitial = AddInterstitialOverlay(scene, object);
    const engine::Ref<TestVideoOverlay> video = AddVideoOverlay(scene, object);
    const engine::Ref<engine::GameObject> banner = AddBannerStrip(scene, object);
    auto& networks = object.AddComponent<TestAds>(
        [&](TestAds& ads) { ads.Configure(settings, interstitial, video, banner); });
    // The networks reference captured here must still be valid while the initializer runs, as both
    // networks are made from it.
    object.AddComponent<ManagerAds>([&](ManagerAds& ads) {
        ads.Apply(settings);
        ads.primaryNetwork = networks.MakePrimaryNetwork();
        ads.fallbackNetwork = networks.MakeFallbackNetwork();
    });
    return nullptr;
}
