#pragma once
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ads/manager_ads.hpp"
#include "ads/scripted_ads.hpp"
#include "engine/backend/headless/headless_runner.hpp"
#include "engine/prefs/memory_store.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/scene/scene.hpp"
#include "engine/ui/input.hpp"
#include "scene/ads_objects.hpp"

namespace ads_testing {

/// A bare scene with a camera and the advertising objects, not yet past its first frame.
struct AdsFixture {
    explicit AdsFixture(bool scripted, const AdsSettings& settings = {})
        : scene(MakeServices(logLines)), runner(scene) {
        camera = &scene.CreateObject("Main Camera").AddComponent<engine::Camera>();
        networks = AddAds(scene, settings, scripted);
    }

    static engine::Services MakeServices(std::vector<std::string>& lines) {
        engine::Services services;
        services.store = std::make_unique<engine::MemoryStore>();
        services.platform = std::make_unique<engine::RecordingPlatform>();
        services.random.Seed(11);
        services.log.SetSink(engine::Log::Collect(lines));
        return services;
    }

    ManagerAds& Ads() { return scene.Get<ManagerAds>(); }
    engine::RecordingPlatform& Platform() {
        return dynamic_cast<engine::RecordingPlatform&>(scene.GetPlatform());
    }
    void Frames(int count) { runner.Frames(count); }

    /// A press and release at a canvas point, through the same hit testing as the mouse.
    void Click(float canvasX, float canvasY) {
        pointer.Press(scene, *camera, canvasX, canvasY);
        pointer.Release(scene, *camera, canvasX, canvasY);
    }
    bool Draws(const std::string& text) const {
        const std::vector<engine::DrawItem> items = engine::BuildDrawList(scene, *camera);
        // The whole text must match: "Close" is not found inside a longer label.
        return std::any_of(items.begin(), items.end(), [&](const engine::DrawItem& item) {
            return item.kind == engine::DrawItem::Kind::Text && item.text == text;
        });
    }
    bool Visible(const std::string& name) const {
        const engine::GameObject* object = scene.Find(name);
        return object != nullptr && object->ActiveInHierarchy();
    }

    // Declared before the scene because the scene's log sink is set up over this vector during
    // construction; members are destroyed in reverse, so it also outlives the scene.
    std::vector<std::string> logLines;
    engine::Scene scene;
    engine::HeadlessRunner runner;
    engine::Camera* camera = nullptr;
    engine::PointerInput pointer;
    ScriptedAds* networks = nullptr;
};

/// Counts the runs of completion actions and keeps the values they received.
struct ActionLog {
    int interstitialRuns = 0;
    std::vector<bool> rewarded;

    ManagerAds::InterstitialAction Interstitial() {
        // Captures the log itself, so the ActionLog must outlive a request that still holds this
        // action.
        return [this] { ++interstitialRuns; };
    }
    ManagerAds::RewardedAction Rewarded() {
        return [this](bool value) { rewarded.push_back(value); };
    }
};

}  // namespace ads_testing
