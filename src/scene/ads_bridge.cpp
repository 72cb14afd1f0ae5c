/*
 * Reports no advertisement as showing; the store actions do nothing.
 */
#include "scene/ads_bridge.hpp"

bool AdvertisementShowing() {
    return false;
}
void StoreRateApp() {}
void StoreMoreGame() {}
void StoreShareApp() {}
