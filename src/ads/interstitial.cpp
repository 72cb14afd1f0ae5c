/*
 * Shows a full-screen ad and then runs the caller's action. ShowInterstitial stores the action and
 * tries the loaded primary ad, then the fallback's video; with neither ready it goes straight to
 * the completion routine. The end handlers of both networks report the ad gone, request the next
 * primary ad and start that same routine, which takes the stored action a frame later.
 */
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
    // There is one slot: a second call before completion replaces the earlier action, which then
    // never runs.
    OnInterstitialClosed = std::move(action);
    if (GetScene().GetPlatform().IsEditorOnWindows()) {
        // Here no ad is tried, and the action runs inside this call rather than a frame later.
        InterstitialAction run = std::exchange(OnInterstitialClosed, {});
        if (run) run();
        return;
    }
    if (interstitial && interstitial->IsLoaded()) {
        AdShown();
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
    AdShown();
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

// Every result completes, a failed show as a skipped one: the game waits for the action.
void ManagerAds::HandleShowFullResult(ShowResult /*result*/) {
    AdLeftScreen();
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
