#pragma once
#include "bot/missions.hpp"
#include "playfield/game_types.hpp"
#include "playfield/move_rules.hpp"

class ControlGame;

namespace bot {

/// What a player sees of a game: the settled boxes, the falling piece (its boxes, its shape
/// and the point it turns about, which a player learns by turning it), the next and the held
/// piece, the missions' read-outs, whether rows are flashing, and the player's own hold rule.
struct GameView {
    rules::Grid board;   ///< the settled boxes only
    rules::Piece piece;  ///< no boxes when none falls
    int pieceColor = 0;
    PieceType next = PieceType::None;
    int nextColor = 0;
    PieceType held = PieceType::None;
    int heldColor = 0;
    bool holdsFalling = false;  ///< the player's hold rule takes the falling piece
    MissionCounters missions;
    GameMode mode = GameMode::Classic;
    bool clearing = false;
};

GameView ReadView(const ControlGame& game);

}  // namespace bot
