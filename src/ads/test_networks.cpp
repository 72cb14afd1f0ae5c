/*
 * Both test ad networks run over one shared TestAdsState. A load is answered later through the
 * state's event queue, and a show opens the overlay the state refers to, or queues a result for
 * the next tick when there is none. Units and placements sit behind shared pointers while queued
 * callbacks hold weak ones, so a load answered after its owner is gone does nothing. A primary
 * unit is loaded again only when its caller asks; the fallback network refills its placements by
 * itself.
 */
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "ads/test_ads_state.hpp"

namespace {

using StatePtr = std::shared_ptr<TestAdsState>;

class TestBanner : public PrimaryBanner {
public:
    // The default member initializer has already made unit_ when this body runs. The state keeps
    // only a weak pointer, and a newer banner takes its place there, so the strip follows the
    // banner made last.
    explicit TestBanner(StatePtr state) : state_(std::move(state)) { state_->banner = unit_; }

    void Subscribe(Events events) override { unit_->events = std::move(events); }
    // During a reload the old loaded flag stays; the answer then overwrites it, so a failed reload
    // leaves the banner unloaded.
    void Load() override { state_->RequestLoad(unit_); }
    void Show() override {
        // The flag must change before the refresh, which reads it. Showing an unloaded banner just
        // records the wish.
        unit_->hidden = false;
        state_->RefreshBanner();
    }
    void Hide() override {
        unit_->hidden = true;
        state_->RefreshBanner();
    }

private:
    StatePtr state_;
    std::shared_ptr<TestBannerState> unit_ = std::make_shared<TestBannerState>();
};

class TestInterstitial : public PrimaryInterstitial {
public:
    explicit TestInterstitial(StatePtr state) : state_(std::move(state)) {}

    void Subscribe(Events events) override { unit_->events = std::move(events); }
    void Load() override { state_->RequestLoad(unit_); }
    bool IsLoaded() const override { return unit_->loaded; }
    void Show() override {
        if (!unit_->loaded) return;
        // One load pays for one show: clearing the flag before opening makes a second Show return
        // at once until another load is filled.
        unit_->loaded = false;
        // The overlay may hold this callback longer than the interstitial lives; the weak pointer
        // then makes the closing fire nothing.
        std::weak_ptr<AdUnitState<Events>> weak = unit_;
        auto closed = [weak] {
            if (auto live = weak.lock()) FireEvent(live->events.closed);
        };
        TestInterstitialOverlay* overlay = state_->interstitialOverlay.Get();
        if (overlay == nullptr) {
            // With no overlay to open, the ad still reports its closing on the next tick, so a
            // caller waiting for it goes on.
            state_->Soon(closed);
            return;
        }
        // A callback handed back by Open is queued, so its handler does not run inside this call.
        if (auto cut = overlay->Open(closed)) state_->Soon(std::move(cut));
    }

private:
    StatePtr state_;
    std::shared_ptr<AdUnitState<Events>> unit_ = std::make_shared<AdUnitState<Events>>();
};

class TestRewardedVideo : public PrimaryRewardedVideo {
public:
    explicit TestRewardedVideo(StatePtr state) : state_(std::move(state)) {}

    void Subscribe(Events events) override { unit_->events = std::move(events); }
    void Load(const std::string& /*unitId*/) override { state_->RequestLoad(unit_); }
    bool IsLoaded() const override { return unit_->loaded; }
    void Show() override {
        if (!unit_->loaded) return;
        unit_->loaded = false;
        std::weak_ptr<AdUnitState<Events>> weak = unit_;
        // A watched video reports the reward before the closing.
        auto ended = [weak](bool watched) {
            // The pointer is locked anew for each event because the reward handler may destroy the
            // video, and then no closing is sent. A watched video gives rewarded then closed, an
            // unwatched one closed alone.
            if (auto live = weak.lock(); live && watched) FireEvent(live->events.rewarded);
            if (auto live = weak.lock()) FireEvent(live->events.closed);
        };
        TestVideoOverlay* overlay = state_->videoOverlay.Get();
        if (overlay == nullptr) {
            state_->Soon([ended] { ended(false); });
            return;
        }
        // A callback handed back by Open gets false, so it reports a closing without a reward.
        if (auto cut = overlay->Open(ended)) state_->Soon([cut] { cut(false); });
    }

private:
    StatePtr state_;
    std::shared_ptr<AdUnitState<Events>> unit_ = std::make_shared<AdUnitState<Events>>();
};

class TestPrimaryNetwork : public PrimaryNetwork {
public:
    // The parameter is moved from by now, so video_ is built from the member; state_ must stay
    // declared before video_.
    explicit TestPrimaryNetwork(StatePtr state) : state_(std::move(state)), video_(state_) {}

    void Initialize(const std::string& /*appId*/) override {}
    PrimaryRewardedVideo& RewardedVideo() override { return video_; }
    std::unique_ptr<PrimaryInterstitial> CreateInterstitial(const std::string& /*id*/) override {
        return std::make_unique<TestInterstitial>(state_);
    }
    std::unique_ptr<PrimaryBanner> CreateBanner(const std::string& /*id*/, BannerType) override {
        return std::make_unique<TestBanner>(state_);
    }

private:
    StatePtr state_;
    TestRewardedVideo video_;
};

/// The fallback placements: each keeps itself loaded, retrying after every unfilled load.
struct Placements {
    // A name is in at most one of the two sets: it moves from preparing to ready when a load
    // fills, and leaves ready when shown.
    std::set<std::string> ready;
    std::set<std::string> preparing;
};

// Does nothing for a name that is ready or already loading, so a placement has one load under way
// at most. The callback can take the state by plain reference because the state's own queue holds
// it.
void Prepare(TestAdsState& state, const std::shared_ptr<Placements>& placements,
             const std::string& name) {
    if (placements->ready.contains(name) || !placements->preparing.insert(name).second) return;
    std::weak_ptr<Placements> weak = placements;
    state.AfterLoad([&state, weak, name] {
        std::shared_ptr<Placements> live = weak.lock();
        if (!live) return;
        // Must come before the retry, or Prepare would find the name still preparing and return,
        // ending the retries. Each retry waits the full latency: with loadLatency 1.0, a miss at
        // time 5.0 is answered again at 6.0.
        live->preparing.erase(name);
        if (state.Fills()) {
            live->ready.insert(name);
        } else {
            Prepare(state, live, name);
        }
    });
}

class TestFallbackNetwork : public FallbackNetwork {
public:
    explicit TestFallbackNetwork(StatePtr state) : state_(std::move(state)) {}

    bool IsSupported() const override { return true; }
    void Initialize(const std::string& /*gameId*/, bool /*testMode*/) override {
        Prepare(*state_, placements_, kVideoPlacement);
        Prepare(*state_, placements_, kRewardedVideoPlacement);
    }
    bool IsReady(const std::string& placement) const override {
        return placements_->ready.contains(placement);
    }
    void Show(const std::string& placement, ResultCallback onResult) override {
        TestInterstitialOverlay* fullOverlay = state_->interstitialOverlay.Get();
        TestVideoOverlay* videoOverlay = state_->videoOverlay.Get();
        const bool isVideo = placement == kVideoPlacement;
        // Only the two names prepared by Initialize can become ready, so an unknown name fails
        // here. A missing overlay fails too, but leaves the placement ready.
        const bool canShow =
            IsReady(placement) && (isVideo ? fullOverlay != nullptr : videoOverlay != nullptr);
        if (!canShow) {
            Report(onResult, ShowResult::Failed);
            return;
        }
        placements_->ready.erase(placement);
        std::weak_ptr<Placements> weak = placements_;
        // This plain pointer is used only after the placements lock. The network owns both and, by
        // declaration order, drops the placements first.
        TestAdsState* state = state_.get();
        auto finish = [state, weak, placement, onResult](ShowResult result) {
            // The result goes out before the lock, so a handler that destroys the network also
            // stops the refill.
            if (onResult) onResult(result);
            if (auto live = weak.lock()) Prepare(*state, live, placement);
        };
        if (isVideo) {
            auto cut = fullOverlay->Open([finish] { finish(ShowResult::Finished); });
            if (cut) state_->Soon(std::move(cut));
        } else {
            auto cut = videoOverlay->Open([finish](bool watched) {
                finish(watched ? ShowResult::Finished : ShowResult::Skipped);
            });
            if (cut) state_->Soon([cut] { cut(false); });
        }
    }

private:
    void Report(const ResultCallback& onResult, ShowResult result) {
        // The placements serve here only as a sign of life: a failure is not reported once the
        // network is gone.
        std::weak_ptr<Placements> alive = placements_;
        state_->Soon([alive, onResult, result] {
            if (!alive.expired() && onResult) onResult(result);
        });
    }

    StatePtr state_;
    std::shared_ptr<Placements> placements_ = std::make_shared<Placements>();
};

}  // namespace

std::unique_ptr<PrimaryNetwork> MakeTestPrimaryNetwork(StatePtr state) {
    return std::make_unique<TestPrimaryNetwork>(std::move(state));
}

std::unique_ptr<FallbackNetwork> MakeTestFallbackNetwork(StatePtr state) {
    return std::make_unique<TestFallbackNetwork>(std::move(state));
}
