#pragma once
#include "bot/bot_rules.hpp"
#include "bot/missions.hpp"
#include "playfield/game_types.hpp"

class ControlGame;

namespace bot {

/// What a player sees of a game: the settled boxes, the falling piece (its boxes, its shape
/// and the point it turns about, which a player learns by turning it), the next and the held
/// piece, the missions' read-outs, and whether rows are flashing.
struct GameView {
    Board board;  ///< the settled boxes only
    Piece piece;  ///< no boxes when none falls
    int pieceColor = 0;
    PieceType next = PieceType::None;
    PieceType held = PieceType::None;
    MissionCounters missions;
    GameMode mode = GameMode::Classic;
    bool clearing = false;
};

GameView ReadView(const ControlGame& game);

}  // namespace bot
