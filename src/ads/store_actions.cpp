#include "ads/manager_ads.hpp"
#include "engine/platform/platform.hpp"
#include "engine/scene/scene.hpp"

void ManagerAds::RateApp() {
    engine::Platform& platform = GetScene().GetPlatform();
    platform.OpenAddress(URL_RATE + platform.AppIdentifier());
}

void ManagerAds::MoreGame() {
    GetScene().GetPlatform().OpenAddress(URL_MORE + ID_MORE);
}

void ManagerAds::ShareApp() {
    if (GetScene().GetPlatform().Kind() != engine::PlatformKind::Android) return;
    // The Android share path (a send intent carrying the store address, started through a
    // chooser) belongs to an Android build; no build of this program runs there.
}

void ManagerAds::LogEvent(const std::string& /*name*/) {}
