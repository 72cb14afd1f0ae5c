#include <utility>

#include "ads/manager_ads.hpp"
#include "engine/scene/scene.hpp"

void ManagerAds::RequestInterstitial() {
    interstitial.reset();
    if (!primaryNetwork) return;
    interstitial = primaryNetwork->CreateInterstitial(ID_FULL);
    interstitial->Subscribe({
        .loaded = {},
        .failedToLoad = [this] { HandleInterstitialFailedToLoad(); },
        .closed = [this] { HandleInterstitialClosed(); },
        .leftApplication = [this] { HandleInterstitialLeftApplication(); },
    });
    interstitial->Load();
}

void ManagerAds::ShowInterstitial(InterstitialAction action) {
    OnInterstitialClosed = std::move(action);
    if (GetScene().GetPlatform().IsEditorOnWindows()) {
        InterstitialAction run = std::exchange(OnInterstitialClosed, {});
        if (run) run();
        return;
    }
    if (interstitial && interstitial->IsLoaded()) {
        ++adsOnScreen;
        interstitial->Show();
        return;
    }
    if (fallbackNetwork && fallbackNetwork->IsReady(kVideoPlacement)) {
        ShowFullVireo();
        return;
    }
    StartRoutine(CompleteMethodInterstitial());
}

void ManagerAds::ShowFullVireo() {
    if (!fallbackNetwork) return;
    ++adsOnScreen;
    fallbackNetwork->Show(kVideoPlacement,
                          [this](ShowResult result) { HandleShowFullResult(result); });
}

void ManagerAds::HandleInterstitialFailedToLoad() {}

void ManagerAds::HandleInterstitialLeftApplication() {}

void ManagerAds::HandleInterstitialClosed() {
    AdLeftScreen();
    RequestInterstitial();
    StartRoutine(CompleteMethodInterstitial());
}

void ManagerAds::HandleShowFullResult(ShowResult result) {
    AdLeftScreen();
    // A failed show leaves the pending action unrun.
    if (result == ShowResult::Failed) return;
    RequestInterstitial();
    StartRoutine(CompleteMethodInterstitial());
}

engine::Routine ManagerAds::CompleteMethodInterstitial() {
    co_await engine::NextFrame();
    if (OnInterstitialClosed) {
        // Taken before it runs, so a request made by the action keeps its own action.
        InterstitialAction action = std::exchange(OnInterstitialClosed, {});
        action();
    }
}
