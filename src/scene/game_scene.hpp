#pragma once
#include <string>
#include <vector>

#include "engine/scene/scene.hpp"
#include "scene/settings.hpp"
#include "store/level_info.hpp"

struct GameSceneConfig {
    ControlGameSettings controlGame;
    AdsSettings ads;
    std::vector<LevelInfo> levels;
    /// The names of the level files left out as unplayable; the level card mentions them.
    std::vector<std::string> skippedLevels;
    /// The page's address, which challenge links open.
    std::string linkAddress = "http://127.0.0.1:8080/";
    /// Scripted advertising networks (tests, the script driver) instead of the visible test ads.
    bool scriptedAds = true;
};

/// Canvas layout of the board: cell (0, 0) and the distance between cells, world units.
struct BoardLayout {
    static constexpr float kFirstX = -3.23f;  ///< canvas pixel 37
    static constexpr float kFirstY = -3.81f;  ///< canvas pixel 1021
    static constexpr float kLengthOfBox = 0.5f;
};

/// Builds the one scene: every object and component the game names, in creation order.
void BuildGameScene(engine::Scene& scene, const GameSceneConfig& config);
