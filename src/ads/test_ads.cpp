#include "ads/test_ads.hpp"

#include <algorithm>
#include <cmath>

#include "ads/test_ads_state.hpp"
#include "engine/scene/scene.hpp"

uint64_t TestAdsState::Frame() const {
    return scene != nullptr ? scene->GetClock().FrameCount() : 0;
}

void TestAdsState::AfterLoad(std::function<void()> event) {
    const auto latency = static_cast<uint64_t>(engine::StepsNearest(loadLatency));
    Queue(Frame() + std::max<uint64_t>(latency, 1), std::move(event));
}

bool TestAdsState::Fills() {
    if (fillRate >= 1.0f) return true;
    // Written as a negation so that a NaN rate is refused along with zero and negative ones.
    if (!(fillRate > 0.0f) || scene == nullptr) return false;
    constexpr int kSteps = 10000;
    // A rate of 0.25 gives a threshold of 2500, so draws from 0 to 2499 fill. Rates under 0.0001
    // truncate to 0 and never do.
    return random.Range(0, kSteps) < static_cast<int>(fillRate * kSteps);
}

void TestAdsState::RefreshBanner() {
    if (!bannerStrip) return;
    const std::shared_ptr<TestBannerState> latest = banner.lock();
    // A destroyed banner locks to null, which hides the strip.
    bannerStrip->SetActive(latest && latest->loaded && !latest->hidden);
}

void TestAdsState::Queue(uint64_t frame, std::function<void()> event) {
    events.Add(frame, std::move(event));
    if (scene != nullptr) scene->WakeAtFrame(frame);
}

void TestAdsState::Tick() {
    events.RunDue(Frame());
    RefreshBanner();
}

TestAds::TestAds() : state_(std::make_shared<TestAdsState>()) {}

TestAds::~TestAds() = default;

void TestAds::Configure(const AdsSettings& settings,
                        engine::Ref<TestInterstitialOverlay> interstitial,
                        engine::Ref<TestVideoOverlay> video,
                        engine::Ref<engine::GameObject> banner) {
    // NaN, infinite and negative timings become 0, meaning no wait. The fill rate is stored as
    // given because Fills copes with any value.
    const auto nonNegative = [](float value) {
        return std::isfinite(value) && value > 0.0f ? value : 0.0f;
    };
    state_->loadLatency = nonNegative(settings.loadLatencySeconds);
    state_->fillRate = settings.fillRate;
    state_->interstitialOverlay = interstitial;
    state_->videoOverlay = video;
    state_->bannerStrip = banner;
    if (interstitial)
        interstitial->closeDelay = nonNegative(settings.interstitialCloseDelaySeconds);
    if (video) video->length = nonNegative(settings.videoLengthSeconds);
}

void TestAds::OnCreate() {
    state_->scene = &GetScene();
    // Seeded from the game's seed without drawing from it.
    state_->random.Seed(GetScene().Rng().State());
}

void TestAds::OnUpdate() {
    state_->Tick();
}

std::unique_ptr<PrimaryNetwork> TestAds::MakePrimaryNetwork() {
    return MakeTestPrimaryNetwork(state_);
}

std::unique_ptr<FallbackNetwork> TestAds::MakeFallbackNetwork() {
    return MakeTestFallbackNetwork(state_);
}
