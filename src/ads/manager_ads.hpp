#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "ads/ads_settings.hpp"
#include "ads/banner_type.hpp"
#include "ads/fallback_network.hpp"
#include "ads/primary_network.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"
#include "engine/time/routine.hpp"

class ScriptedAds;

/// The one way to advertisements and the app store. Interstitials and rewarded videos come
/// from the primary network, else from the fallback network; every completion action runs
/// at most once, one frame after the ad is done, also while the game is frozen. The two
/// networks are injected before the component is attached.
class ManagerAds : public engine::Component {
public:
    using InterstitialAction = std::function<void()>;
    using RewardedAction = std::function<void(bool)>;

    // Scene values; their defaults are those of AdsSettings.
    BannerType bannerType = BannerType::SmartBanner;
    std::string APP_ID;
    std::string ID_BANNER;
    std::string ID_FULL;
    std::string ID_REWARD;
    std::string ID_VIREO_ADS;
    std::string ID_MORE;
    bool isStartBanner = true;
    std::string URL_RATE;
    std::string URL_MORE;

    std::unique_ptr<PrimaryNetwork> primaryNetwork;
    std::unique_ptr<FallbackNetwork> fallbackNetwork;

    ManagerAds();
    /// Copies the scene values (ids, banner switches, store addresses).
    void Apply(const AdsSettings& settings);

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

    void ShowInterstitial(InterstitialAction action);
    void ShowRewardedVideo(RewardedAction action);
    bool IsRewardVideoAvailable() const;

    void ShowBanner();
    void HideBanner();
    void RequestBanner();

    void RequestInterstitial();
    void RequestRewardBasedVideo();
    void ShowFullVireo();
    void ShowRewardedVideoVireo();

    void RateApp();
    void MoreGame();
    void ShareApp();
    /// Analytics hook: accepts an event name and records nothing.
    void LogEvent(const std::string& name);

    /// True from showing an advertisement until it is closed or reports its result. The
    /// scene is suspended meanwhile (no game or real time passes) and game input is ignored,
    /// as on a phone, where a full-screen advertisement covers the app.
    bool IsShowingAd() const { return adsOnScreen > 0; }
    /// The simulated networks of headless runs and tests, or none.
    ScriptedAds* Scripted() const;

private:
    void BannerLoadSucces();
    void BannerLoadFailed();
    void HandleInterstitialFailedToLoad();
    void HandleInterstitialClosed();
    void HandleInterstitialLeftApplication();
    void RewardBasedVideo_OnAdLoaded();
    void HandleRewardBasedVideoFailedToLoad();
    void HandleRewardBasedVideoRewarded();
    void HandleRewardBasedVideoClosed();
    void HandleShowFullResult(ShowResult result);
    void HandleShowResult(ShowResult result);

    void AdShown();
    void AdLeftScreen();

    engine::Routine CompleteMethodInterstitial();
    engine::Routine CompleteMethodRewardedVideo(bool val);

    bool triggerCompleteMethod = false;
    std::unique_ptr<PrimaryBanner> bannerView;
    std::unique_ptr<PrimaryInterstitial> interstitial;
    PrimaryRewardedVideo* rewardBasedVideo = nullptr;  ///< owned by the primary network
    RewardedAction OnCompleteMethod;
    InterstitialAction OnInterstitialClosed;
    bool bannerLoaded = false;
    int32_t maxRetryCount = 2;
    int32_t currentRetryRewardedVideo = 0;
    int adsOnScreen = 0;  ///< shows that have not yet reported their end
};
