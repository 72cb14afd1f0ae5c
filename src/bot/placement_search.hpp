#pragma once
#include <vector>

#include "bot/evaluation.hpp"
#include "bot/missions.hpp"
#include "playfield/move_rules.hpp"

namespace bot {

/// Where a piece can come to rest from where it is: turned `turns` times, then moved `shift`
/// columns (negative is left), then let fall.
struct Placement {
    int turns = 0;
    int shift = 0;
    rules::Piece landing;
};

/// Every distinct resting place reachable by turns first, then sideways moves, then the fall;
/// the one with the fewest moves for each. Empty for a piece without boxes.
std::vector<Placement> Placements(const rules::Grid& board, const rules::Piece& start);

/// What the bot knows when it chooses: what the screen shows.
struct Situation {
    rules::Grid board;
    rules::Piece piece;
    int pieceColor = 1;
    PieceType next = PieceType::None;
    int nextColor = 1;
    PieceType held = PieceType::None;
    int heldColor = 1;
    bool mayHold = true;        ///< the hold control may be used for this piece
    bool holdsFalling = false;  ///< the hold takes the falling piece (the player's setting)
    bool hardMode = false;      ///< the next pieces are drawn from all sixteen shapes
    bool level = false;         ///< missions decide the game
    MissionCounters missions;
};

/// The chosen move: whether to hold first, then the placement of the falling piece (the one
/// the hold brings in, under the falling-piece rule, from the spawn point).
struct Choice {
    bool hold = false;
    Placement placement;
    double value = 0.0;
    bool found = false;  ///< false when the piece has nowhere to go
};

/// Weighs every placement of the piece to place and of the piece that follows it, without the
/// hold and with it (under the game's rule the held piece comes next; under the falling-piece
/// rule it is placed now), and picks the best.
Choice Choose(const Situation& situation, const Weights& weights);
Choice Choose(const Situation& situation, const Evaluator& evaluator);

}  // namespace bot
