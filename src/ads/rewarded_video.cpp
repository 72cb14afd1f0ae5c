#include <utility>

#include "ads/manager_ads.hpp"
#include "engine/scene/scene.hpp"

void ManagerAds::RequestRewardBasedVideo() {
    // Before the first frame there is no video object to load.
    if (rewardBasedVideo == nullptr || rewardBasedVideo->IsLoaded()) return;
    rewardBasedVideo->Load(ID_REWARD);
}

void ManagerAds::ShowRewardedVideo(RewardedAction action) {
    OnCompleteMethod = std::move(action);
    triggerCompleteMethod = true;
    if (GetScene().GetPlatform().IsEditorOnWindows()) {
        RewardedAction run = std::exchange(OnCompleteMethod, {});
        if (run) run(true);
        return;
    }
    if (rewardBasedVideo != nullptr && rewardBasedVideo->IsLoaded()) {
        AdShown();
        rewardBasedVideo->Show();
        return;
    }
    // With no video anywhere the action stays unrun; the caller's own countdown decides.
    if (IsRewardVideoAvailable()) ShowRewardedVideoVireo();
}

bool ManagerAds::IsRewardVideoAvailable() const {
    if (rewardBasedVideo == nullptr) return false;
    if (rewardBasedVideo->IsLoaded()) return true;
    return fallbackNetwork && fallbackNetwork->IsReady(kRewardedVideoPlacement);
}

void ManagerAds::ShowRewardedVideoVireo() {
    if (!fallbackNetwork) return;
    AdShown();
    fallbackNetwork->Show(kRewardedVideoPlacement,
                          [this](ShowResult result) { HandleShowResult(result); });
}

void ManagerAds::HandleShowResult(ShowResult result) {
    AdLeftScreen();
    if (result == ShowResult::Failed) return;
    RequestRewardBasedVideo();
    StartRoutine(CompleteMethodRewardedVideo(result == ShowResult::Finished));
}

void ManagerAds::RewardBasedVideo_OnAdLoaded() {
    currentRetryRewardedVideo = 0;
}

void ManagerAds::HandleRewardBasedVideoFailedToLoad() {
    // Retried a bounded number of times; only a successful load resets the count.
    if (currentRetryRewardedVideo < maxRetryCount) {
        ++currentRetryRewardedVideo;
        RequestRewardBasedVideo();
    }
}

void ManagerAds::HandleRewardBasedVideoRewarded() {
    triggerCompleteMethod = false;
    RequestRewardBasedVideo();
    StartRoutine(CompleteMethodRewardedVideo(true));
}

void ManagerAds::HandleRewardBasedVideoClosed() {
    AdLeftScreen();
    RequestRewardBasedVideo();
    // The network reports the reward before the closing; a closing after it adds nothing.
    if (triggerCompleteMethod) StartRoutine(CompleteMethodRewardedVideo(false));
}

engine::Routine ManagerAds::CompleteMethodRewardedVideo(bool val) {
    co_await engine::NextFrame();
    if (OnCompleteMethod) {
        RewardedAction action = std::exchange(OnCompleteMethod, {});
        action(val);
    }
}
