#pragma once
#include <string>

#include "ads/ads_settings.hpp"

/// The fall and countdown timings the scene gives the controller, seconds.
struct ControlGameSettings {
    float timeToMoveDownLow = 0.5f;    ///< seconds per row at speed level 1
    float timeToMoveDownHigh = 0.05f;  ///< seconds per row while fast fall is held
    float timeToHorizontal = 0.12f;    ///< seconds between sideways steps while held
    float countTime = 5.0f;            ///< revival countdown
    float timeToDestroyRow = 0.7f;     ///< length of the row-clear flash
};

/// The scene values read from the settings file.
struct GameSettings {
    ControlGameSettings controlGame;
    AdsSettings ads;
    std::string appIdentifier = "com.boxfall.game";
    /// The page's address: a challenge link is it with the challenge in its fragment.
    std::string linkAddress = "http://127.0.0.1:8080/";
};

struct SettingsResult {
    GameSettings settings;
    std::string error;  ///< empty when the file read fine
};

/// Reads a settings file; a field left out keeps its default. A missing or malformed file, or
/// a field of the wrong type, is an error naming the file and the field.
SettingsResult LoadSettings(const std::string& path);
/// The same for settings text already in memory; `file` names it in errors.
SettingsResult ParseSettings(const std::string& text, const std::string& file);
