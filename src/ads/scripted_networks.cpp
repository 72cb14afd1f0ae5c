/*
 * Simulated networks that log each command as text and leave the reporting to the shared state. A
 * load is handed to the state, which answers it in a later tick; a show covers the screen and
 * queues an event that uncovers it and reports the end. Queued work holds its unit or network
 * weakly, so destroying an object silences its reports without cancelling the screen change.
 */
#include <memory>
#include <string>
#include <utility>

#include "ads/scripted_ads_state.hpp"

namespace {

using StatePtr = std::shared_ptr<ScriptedAdsState>;

class ScriptedBanner : public PrimaryBanner {
public:
    explicit ScriptedBanner(StatePtr state) : state_(std::move(state)) {}
    ~ScriptedBanner() override { state_->Record("banner.destroy"); }

    void Subscribe(Events events) override { unit_->events = std::move(events); }
    void Load() override {
        state_->Record("banner.load");
        // The answer is passed by reference and read when the load is answered, so the script can
        // still change it while the load waits.
        state_->RequestLoad(unit_, state_->bannerLoads);
    }
    void Show() override { state_->Record("banner.show"); }
    void Hide() override { state_->Record("banner.hide"); }

private:
    StatePtr state_;
    // Shared only so that a waiting load can hold it weakly: once the banner is gone the load is
    // dropped unreported.
    std::shared_ptr<AdUnitState<Events>> unit_ = std::make_shared<AdUnitState<Events>>();
};

class ScriptedInterstitial : public PrimaryInterstitial {
public:
    explicit ScriptedInterstitial(StatePtr state) : state_(std::move(state)) {}
    ~ScriptedInterstitial() override { state_->Record("interstitial.destroy"); }

    void Subscribe(Events events) override { unit_->events = std::move(events); }
    void Load() override {
        state_->Record("interstitial.load");
        state_->RequestLoad(unit_, state_->interstitialLoads);
    }
    bool IsLoaded() const override { return unit_->loaded; }
    void Show() override {
        state_->Record("interstitial.show");
        // The call is logged even when nothing is loaded, but then no event is queued and the
        // screen stays uncovered.
        if (!unit_->loaded) return;
        // Cleared at once, so a second show before the closing does nothing and a new load is
        // needed.
        unit_->loaded = false;
        state_->Cover();
        std::weak_ptr<AdUnitState<Events>> weak = unit_;
        // The queue belongs to the state, so capturing the shared pointer would make the state own
        // itself and never be freed; the raw pointer avoids that. A show in frame 10 with
        // showFrames 3 closes in the first tick at or after frame 13.
        state_->After(state_->showFrames, [state = state_.get(), weak] {
            // Runs even if the interstitial has been destroyed, or the screen would stay covered.
            state->Uncover();
            if (auto live = weak.lock()) FireEvent(live->events.closed);
        });
    }

private:
    StatePtr state_;
    std::shared_ptr<AdUnitState<Events>> unit_ = std::make_shared<AdUnitState<Events>>();
};

class ScriptedRewardedVideo : public PrimaryRewardedVideo {
public:
    explicit ScriptedRewardedVideo(StatePtr state) : state_(std::move(state)) {}

    void Subscribe(Events events) override { unit_->events = std::move(events); }
    void Load(const std::string& unitId) override {
        state_->Record("rewarded.load " + unitId);
        state_->RequestLoad(unit_, state_->rewardedLoads);
    }
    bool IsLoaded() const override { return unit_->loaded; }
    void Show() override {
        state_->Record("rewarded.show");
        if (!unit_->loaded) return;
        unit_->loaded = false;
        state_->Cover();
        std::weak_ptr<AdUnitState<Events>> weak = unit_;
        // Fixed when the show starts, unlike load answers: a later change of outcome affects only
        // later shows.
        const bool rewarded = state_->rewardedOutcome == RewardedOutcome::Reward;
        state_->After(state_->showFrames, [state = state_.get(), weak, rewarded] {
            state->Uncover();
            if (auto live = weak.lock(); live && rewarded) FireEvent(live->events.rewarded);
            // Locked afresh because the reward handler may have destroyed the video, and then
            // there is no closing to report.
            if (auto live = weak.lock()) FireEvent(live->events.closed);
        });
    }

private:
    StatePtr state_;
    std::shared_ptr<AdUnitState<Events>> unit_ = std::make_shared<AdUnitState<Events>>();
};

class ScriptedPrimaryNetwork : public PrimaryNetwork {
public:
    // The video takes its copy from state_, as the parameter has already been moved from. This
    // relies on state_ being declared before video_.
    explicit ScriptedPrimaryNetwork(StatePtr state) : state_(std::move(state)), video_(state_) {}

    void Initialize(const std::string& appId) override { state_->Record("primary.init " + appId); }
    PrimaryRewardedVideo& RewardedVideo() override { return video_; }
    std::unique_ptr<PrimaryInterstitial> CreateInterstitial(const std::string& unitId) override {
        state_->Record("interstitial.create " + unitId);
        return std::make_unique<ScriptedInterstitial>(state_);
    }
    std::unique_ptr<PrimaryBanner> CreateBanner(const std::string& unitId,
                                                BannerType size) override {
        // Any size other than Banner is logged as "smart".
        const char* sizeName = size == BannerType::Banner ? "banner" : "smart";
        state_->Record("banner.create " + unitId + " " + sizeName);
        return std::make_unique<ScriptedBanner>(state_);
    }

private:
    StatePtr state_;
    ScriptedRewardedVideo video_;
};

class ScriptedFallbackNetwork : public FallbackNetwork {
public:
    explicit ScriptedFallbackNetwork(StatePtr state) : state_(std::move(state)) {}

    bool IsSupported() const override { return state_->fallbackSupported; }
    void Initialize(const std::string& gameId, bool testMode) override {
        state_->Record("fallback.init " + gameId + (testMode ? " test" : ""));
    }
    bool IsReady(const std::string& placement) const override {
        return state_->fallbackReady.contains(placement);
    }
    void Show(const std::string& placement, ResultCallback onResult) override {
        state_->Record("fallback.show " + placement);
        const bool ready = IsReady(placement);
        // Readiness and result are both settled at the call. A placement that isn't ready never
        // covers the screen and reports Failed one frame later, whatever result the script has
        // set.
        const ShowResult result = ready ? state_->fallbackResult : ShowResult::Failed;
        if (ready) state_->Cover();
        // The token keeps a result from reaching a network (and its facade) that is gone.
        std::weak_ptr<int> alive = alive_;
        state_->After(ready ? state_->showFrames : 1,
                      [state = state_.get(), ready, alive, result, onResult] {
                          // Uses the readiness captured at the call, so each cover is matched by
                          // one uncover even if the script changes the placement meanwhile.
                          if (ready) state->Uncover();
                          if (!alive.expired() && onResult) onResult(result);
                      });
    }

private:
    StatePtr state_;
    // Its value is never read; only its lifetime matters, ending with this network.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace

std::unique_ptr<PrimaryNetwork> MakeScriptedPrimaryNetwork(StatePtr state) {
    return std::make_unique<ScriptedPrimaryNetwork>(std::move(state));
}

std::unique_ptr<FallbackNetwork> MakeScriptedFallbackNetwork(StatePtr state) {
    return std::make_unique<ScriptedFallbackNetwork>(std::move(state));
}
