#pragma once
#include "ads/ads_settings.hpp"
#include "engine/scene/scene.hpp"

class ScriptedAds;

/// Creates the advertising facade's object with its networks: simulated ones whose reports a
/// script sets (`scripted`, headless runs), or test advertisements a player can see, with
/// their overlay and banner objects. Returns the simulated networks, or none.
ScriptedAds* AddAds(engine::Scene& scene, const AdsSettings& settings, bool scripted);
