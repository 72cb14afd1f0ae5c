#pragma once
#include <functional>
#include <memory>
#include <utility>

#include "ads/ad_unit_state.hpp"
#include "ads/fallback_network.hpp"
#include "ads/network_event_queue.hpp"
#include "ads/primary_network.hpp"
#include "ads/test_ad_overlays.hpp"
#include "engine/platform/random.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/ref.hpp"

namespace engine {
class Scene;
}

/// The test banner: loaded, and hidden or not.
struct TestBannerState : AdUnitState<PrimaryBanner::Events> {
    bool hidden = false;
};

/// What the test networks share with the component that ticks them.
struct TestAdsState {
    engine::Scene* scene = nullptr;
    /// Fill draws come from numbers of their own: an advertisement never changes the pieces.
    engine::Random random;
    double loadLatency = 1.0;
    float fillRate = 1.0f;
    engine::Ref<TestInterstitialOverlay> interstitialOverlay;
    engine::Ref<TestVideoOverlay> videoOverlay;
    engine::Ref<engine::GameObject> bannerStrip;
    std::weak_ptr<TestBannerState> banner;  ///< the latest banner
    NetworkEventQueue events;

    uint64_t Frame() const;
    /// Whether a load is filled; draws a random number only for a rate strictly inside (0, 1).
    bool Fills();
    /// Queues an event for the next tick.
    void Soon(std::function<void()> event) { Queue(Frame() + 1, std::move(event)); }
    /// Queues an event for when a load started now is answered.
    void AfterLoad(std::function<void()> event);
    /// Queues an event, and asks the scene for a step at its frame (the steps of a scene at
    /// rest are skipped).
    void Queue(uint64_t frame, std::function<void()> event);
    /// The strip is on screen while the latest banner is loaded and not hidden.
    void RefreshBanner();
    void Tick();

    /// Starts a load answered after the latency; a load while one is under way joins it.
    template <class Unit>
    void RequestLoad(const std::shared_ptr<Unit>& unit) {
        if (unit->loading) return;
        unit->loading = true;
        std::weak_ptr<Unit> weak = unit;
        AfterLoad([this, weak] {
            std::shared_ptr<Unit> live = weak.lock();
            if (!live) return;
            live->loading = false;
            live->loaded = Fills();
            FireEvent(live->loaded ? live->events.loaded : live->events.failedToLoad);
        });
    }
};

std::unique_ptr<PrimaryNetwork> MakeTestPrimaryNetwork(std::shared_ptr<TestAdsState> state);
std::unique_ptr<FallbackNetwork> MakeTestFallbackNetwork(std::shared_ptr<TestAdsState> state);
