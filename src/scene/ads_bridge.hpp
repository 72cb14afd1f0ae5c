#pragma once

/// The advertising facade as the scene's controls reach it.
bool AdvertisementShowing();
void StoreRateApp();
void StoreMoreGame();
void StoreShareApp();
