#pragma once
#include <cstdint>
#include <optional>

#include "replay/replay.hpp"

namespace engine {
class Scene;
}

/// The scene's game on screen has been lost: its revival countdown runs.
bool GameLost(const engine::Scene& scene);
/// The scene's game on screen has been won: the win menu shows.
bool GameWon(const engine::Scene& scene);

namespace bot {

/// How a game the computer played went.
struct PlayedGame {
    int32_t rows = 0;
    int32_t score = 0;
    int32_t pieces = 0;
    int64_t steps = 0;  ///< game steps played
    bool won = false;
    bool lost = false;
    std::optional<Replay> replay;  ///< as the scene's recorder kept it
};

/// The computer player plays the game just started in `scene` (one apart from the player's
/// saves) step by step until it is won, lost, or `maxPieces` pieces have locked (0: no
/// limit). A lost game is let end without a revival.
PlayedGame PlayOut(engine::Scene& scene, int64_t maxPieces);

}  // namespace bot
