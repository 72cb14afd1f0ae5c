#pragma once
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ads/ad_unit_state.hpp"
#include "ads/network_event_queue.hpp"
#include "ads/scripted_ads.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/ref.hpp"

namespace engine {
class Scene;
}

/// How the script answers a unit's loads.
enum class LoadAnswer { None, Succeed, Fail };

/// The script shared by the simulated networks and the component that ticks them.
struct ScriptedAdsState {
    engine::Scene* scene = nullptr;
    LoadAnswer interstitialLoads = LoadAnswer::None;
    LoadAnswer rewardedLoads = LoadAnswer::None;
    LoadAnswer bannerLoads = LoadAnswer::None;
    RewardedOutcome rewardedOutcome = RewardedOutcome::Reward;
    bool fallbackSupported = true;
    std::set<std::string> fallbackReady;
    ShowResult fallbackResult = ShowResult::Finished;
    int showFrames = 1;
    std::vector<std::string> calls;
    NetworkEventQueue events;
    engine::Ref<engine::GameObject> screen;  ///< shown while an advertisement is on screen
    int onScreen = 0;
    /// Loads under way; each answers true once it has reported (or its unit is gone).
    std::vector<std::function<bool(uint64_t frame)>> pendingLoads;

    uint64_t Frame() const;
    /// Asks the scene for a step at `frame` (the steps of a scene at rest are skipped).
    void WakeAt(uint64_t frame) const;
    void Record(std::string call) { calls.push_back(std::move(call)); }
    /// Queues an event `frames` frames from now.
    void After(int frames, std::function<void()> event) {
        const uint64_t frame = Frame() + static_cast<uint64_t>(frames < 1 ? 1 : frames);
        events.Add(frame, std::move(event));
        WakeAt(frame);
    }
    void Tick();
    /// An advertisement comes on screen, or one reports its end.
    void Cover() { ShowScreen(++onScreen); }
    void Uncover() { ShowScreen(onScreen > 0 ? --onScreen : 0); }
    void ShowScreen(int shows) {
        if (screen) screen->SetActive(shows > 0);
    }

    /// Starts a load that the script answers; a load while one is under way joins it.
    template <class Events>
    void RequestLoad(const std::shared_ptr<AdUnitState<Events>>& unit, const LoadAnswer& answer) {
        if (unit->loading) return;
        unit->loading = true;
        unit->requestFrame = Frame();
        WakeAt(Frame() + 1);
        std::weak_ptr<AdUnitState<Events>> weak = unit;
        pendingLoads.push_back([weak, &answer](uint64_t frame) {
            std::shared_ptr<AdUnitState<Events>> live = weak.lock();
            if (!live) return true;
            if (live->requestFrame >= frame || answer == LoadAnswer::None) return false;
            live->loading = false;
            live->loaded = answer == LoadAnswer::Succeed;
            FireEvent(live->loaded ? live->events.loaded : live->events.failedToLoad);
            return true;
        });
    }
};

std::unique_ptr<PrimaryNetwork> MakeScriptedPrimaryNetwork(std::shared_ptr<ScriptedAdsState> state);
std::unique_ptr<FallbackNetwork> MakeScriptedFallbackNetwork(
    std::shared_ptr<ScriptedAdsState> state);
