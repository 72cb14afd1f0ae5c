#pragma once
#include <memory>

#include "ads/ads_settings.hpp"
#include "ads/fallback_network.hpp"
#include "ads/primary_network.hpp"
#include "ads/test_ad_overlays.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/ref.hpp"

struct TestAdsState;

/// Stand-in networks that show test advertisements a player can see: interstitials and videos
/// as full-screen overlays, the banner as a strip at the bottom of the screen. Loads take
/// `loadLatencySeconds` of wall time and succeed with the chance `fillRate`, drawn from random
/// numbers of their own seeded from the game's seed (so they never change the pieces drawn).
/// Events are delivered when this component ticks or from the overlays' buttons and
/// countdowns, never from inside a call of the facade.
class TestAds : public engine::Component {
public:
    TestAds();
    ~TestAds() override;

    /// Timings and fill rate from the settings, and the scene objects the ads appear on.
    void Configure(const AdsSettings& settings, engine::Ref<TestInterstitialOverlay> interstitial,
                   engine::Ref<TestVideoOverlay> video, engine::Ref<engine::GameObject> banner);

    void OnCreate() override;
    void OnUpdate() override;

    std::unique_ptr<PrimaryNetwork> MakePrimaryNetwork();
    std::unique_ptr<FallbackNetwork> MakeFallbackNetwork();

private:
    std::shared_ptr<TestAdsState> state_;
};
