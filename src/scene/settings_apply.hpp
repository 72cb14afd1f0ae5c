#pragma once
#include "engine/scene/scene.hpp"
#include "store/player_settings.hpp"

/// The music's own volume, before the player's music volume.
constexpr float kMusicVolume = 0.6f;

/// Hands the player's settings to the parts of the scene they change: the rules' play
/// settings and effects volume, the landing shadow, the gestures, the key bindings, the music
/// volume and the music and sound switches.
void ApplySettings(engine::Scene& scene, const PlayerSettings& settings,
                   const SettingDefaults& defaults);
