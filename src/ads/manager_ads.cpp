#include "ads/manager_ads.hpp"

#include "ads/scripted_ads.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/single_instance.hpp"

ManagerAds::ManagerAds() {
    // The id and address strings have no defaults in the class, so without this they would be
    // empty until a later Apply.
    Apply(AdsSettings{});
}

void ManagerAds::Apply(const AdsSettings& settings) {
    bannerType = settings.bannerType;
    APP_ID = settings.APP_ID;
    ID_BANNER = settings.ID_BANNER;
    ID_FULL = settings.ID_FULL;
    ID_REWARD = settings.ID_REWARD;
    ID_VIREO_ADS = settings.ID_VIREO_ADS;
    ID_MORE = settings.ID_MORE;
    isStartBanner = settings.isStartBanner;
    URL_RATE = settings.URL_RATE;
    URL_MORE = settings.URL_MORE;
}

void ManagerAds::OnCreate() {
    if (engine::ClaimInstance(*this)) Object().MarkSurviveSceneChange();
}

void ManagerAds::OnStart() {
    if (!primaryNetwork || !fallbackNetwork) {
        GetScene().GetLog().Warning(
            "ManagerAds: an advertising network is missing; its advertisements are never shown");
    }
    if (primaryNetwork) {
        primaryNetwork->Initialize(APP_ID);
        rewardBasedVideo = &primaryNetwork->RewardedVideo();
        rewardBasedVideo->Subscribe({
            .loaded = [this] { RewardBasedVideo_OnAdLoaded(); },
            .failedToLoad = [this] { HandleRewardBasedVideoFailedToLoad(); },
            .rewarded = [this] { HandleRewardBasedVideoRewarded(); },
            .closed = [this] { HandleRewardBasedVideoClosed(); },
        });
    }
    RequestRewardBasedVideo();
    if (isStartBanner) ShowBanner();
    RequestInterstitial();
    if (fallbackNetwork && fallbackNetwork->IsSupported()) {
        fallbackNetwork->Initialize(ID_VIREO_ADS, false);
    }
}

void ManagerAds::OnDestroy() {
    // An ad still counted here would otherwise leave the scene suspended, with its counter gone.
    if (adsOnScreen == 0) return;
    adsOnScreen = 0;
    GetScene().SetSuspended(false);
}

void ManagerAds::AdShown() {
    // Only the first of overlapping ads suspends: counts 0, 1, 2, 1, 0 suspend once and resume
    // once.
    if (adsOnScreen++ == 0) GetScene().SetSuspended(true);
}

void ManagerAds::AdLeftScreen() {
    // An end without a counted show is ignored, so the count never goes negative.
    if (adsOnScreen == 0) return;
    if (--adsOnScreen == 0) GetScene().SetSuspended(false);
}

ScriptedAds* ManagerAds::Scripted() const {
    return Object().GetComponent<ScriptedAds>();
}
