#pragma once
#include <vector>

#include "engine/scene/scene.hpp"
#include "store/level_info.hpp"

/// The fall and countdown timings the scene gives the controller, seconds.
struct ControlGameSettings {
    float timeToMoveDownLow = 0.5f;    ///< seconds per row at speed level 1
    float timeToMoveDownHigh = 0.05f;  ///< seconds per row while fast fall is held
    float timeToHorizontal = 0.12f;    ///< seconds between sideways steps while held
    float countTime = 5.0f;
    float timeToDestroyRow = 0.7f;
};

struct GameSceneConfig {
    ControlGameSettings controlGame;
    std::vector<LevelInfo> levels;
};

/// Canvas layout of the board: cell (0, 0) and the distance between cells, world units.
struct BoardLayout {
    static constexpr float kFirstX = -3.23f;  ///< canvas pixel 37
    static constexpr float kFirstY = -3.81f;  ///< canvas pixel 1021
    static constexpr float kLengthOfBox = 0.5f;
};

/// Builds the one scene: every object and component the game names, in creation order.
void BuildGameScene(engine::Scene& scene, const GameSceneConfig& config);
