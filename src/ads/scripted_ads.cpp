#include "ads/scripted_ads.hpp"

#include <algorithm>
#include <iterator>

#include "ads/scripted_ads_state.hpp"
#include "engine/scene/scene.hpp"

uint64_t ScriptedAdsState::Frame() const {
    return scene != nullptr ? scene->GetClock().FrameCount() : 0;
}

void ScriptedAdsState::WakeAt(uint64_t frame) const {
    if (scene != nullptr) scene->WakeAtFrame(frame);
}

void ScriptedAdsState::Tick() {
    const uint64_t frame = Frame();
    events.RunDue(frame);
    auto loads = std::move(pendingLoads);
    pendingLoads.clear();
    std::vector<std::function<bool(uint64_t)>> waiting;
    for (auto& load : loads) {
        if (!load(frame)) waiting.push_back(std::move(load));
    }
    // Loads started by the handlers above queue behind the ones still waiting.
    waiting.insert(waiting.end(), std::make_move_iterator(pendingLoads.begin()),
                   std::make_move_iterator(pendingLoads.end()));
    pendingLoads = std::move(waiting);
}

ScriptedAds::ScriptedAds() : state_(std::make_shared<ScriptedAdsState>()) {}

ScriptedAds::~ScriptedAds() = default;

void ScriptedAds::OnCreate() {
    state_->scene = &GetScene();
}

void ScriptedAds::OnUpdate() {
    state_->Tick();
}

namespace {
// A script can't return a unit to unanswered loads, since neither value maps to None.
LoadAnswer AnswerOf(bool succeed) {
    return succeed ? LoadAnswer::Succeed : LoadAnswer::Fail;
}
}  // namespace

void ScriptedAds::SetInterstitialLoads(bool succeed) {
    state_->interstitialLoads = AnswerOf(succeed);
}

void ScriptedAds::SetRewardedLoads(bool succeed) {
    state_->rewardedLoads = AnswerOf(succeed);
}

void ScriptedAds::SetBannerLoads(bool succeed) {
    state_->bannerLoads = AnswerOf(succeed);
}

void ScriptedAds::SetRewardedOutcome(RewardedOutcome outcome) {
    state_->rewardedOutcome = outcome;
}

void ScriptedAds::SetFallbackSupported(bool supported) {
    state_->fallbackSupported = supported;
}

// Showing a placement doesn't use up its readiness; it stays ready until this is called with
// false.
void ScriptedAds::SetFallbackReady(const std::string& placement, bool ready) {
    if (ready) {
        state_->fallbackReady.insert(placement);
    } else {
        state_->fallbackReady.erase(placement);
    }
}

void ScriptedAds::SetFallbackResult(ShowResult result) {
    state_->fallbackResult = result;
}

void ScriptedAds::SetShowFrames(int frames) {
    state_->showFrames = std::max(frames, 1);
}

void ScriptedAds::SetScreen(engine::Ref<engine::GameObject> screen) {
    state_->screen = std::move(screen);
    // Applied at once, so a screen set while an advertisement is up appears immediately.
    state_->ShowScreen(state_->onScreen);
}

std::unique_ptr<PrimaryNetwork> ScriptedAds::MakePrimaryNetwork() {
    return MakeScriptedPrimaryNetwork(state_);
}

std::unique_ptr<FallbackNetwork> ScriptedAds::MakeFallbackNetwork() {
    return MakeScriptedFallbackNetwork(state_);
}

const std::vector<std::string>& ScriptedAds::Calls() const {
    return state_->calls;
}

int ScriptedAds::CountCalls(std::string_view prefix) const {
    return static_cast<int>(
        std::count_if(state_->calls.begin(), state_->calls.end(),
                      [prefix](const std::string& call) { return call.starts_with(prefix); }));
}

void ScriptedAds::ClearCalls() {
    state_->calls.clear();
}
