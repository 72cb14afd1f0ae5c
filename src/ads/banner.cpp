/*
 * Requests, shows and hides the one banner of the primary network; without that network no view is
 * created and each call does nothing visible.
 */
#include "ads/manager_ads.hpp"

void ManagerAds::RequestBanner() {
    bannerView.reset();
    if (!primaryNetwork) return;
    bannerView = primaryNetwork->CreateBanner(ID_BANNER, bannerType);
    bannerView->Subscribe({
        .loaded = [this] { BannerLoadSucces(); },
        .failedToLoad = [this] { BannerLoadFailed(); },
    });
    bannerView->Load();
}

void ManagerAds::ShowBanner() {
    // An existing view sets the flag even before its load reports, so HideBanner will hide it
    // rather than drop it.
    bannerLoaded = false;
    if (bannerView) {
        bannerLoaded = true;
        bannerView->Show();
    } else {
        RequestBanner();
    }
}

void ManagerAds::HideBanner() {
    if (!bannerView) return;
    if (bannerLoaded) {
        bannerView->Hide();
    } else {
        // Never loaded: drop it, so that the next ShowBanner requests a fresh one.
        bannerView.reset();
    }
}

void ManagerAds::BannerLoadSucces() {
    bannerLoaded = true;
}

void ManagerAds::BannerLoadFailed() {
    bannerLoaded = false;
}
