#pragma once
#include <string>

#include "ads/banner_type.hpp"

/// The advertising facade's scene values and the behaviour of the stand-in test networks.
/// The ids are obviously fake until real network accounts exist.
struct AdsSettings {
    std::string APP_ID = "test-app-id";
    std::string ID_BANNER = "test-banner-id";
    std::string ID_FULL = "test-interstitial-id";
    std::string ID_REWARD = "test-rewarded-id";
    std::string ID_VIREO_ADS = "test-game-id";
    std::string ID_MORE = "test-developer-id";
    bool isStartBanner = true;
    BannerType bannerType = BannerType::SmartBanner;
    /// Store pages; an app identifier or developer id is appended.
    std::string URL_RATE = "https://play.google.com/store/apps/details?id=";
    std::string URL_MORE = "https://play.google.com/store/apps/developer?id=";

    float loadLatencySeconds = 1.0f;             ///< real time a test ad takes to load
    float fillRate = 1.0f;                       ///< chance in [0, 1] that a test ad load succeeds
    float interstitialCloseDelaySeconds = 2.0f;  ///< real time before Close is offered
    /// Real time of a test video; kept below the revival countdown so a watched video can win.
    float videoLengthSeconds = 3.0f;
};
