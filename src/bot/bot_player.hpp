#pragma once
#include <cstdint>
#include <deque>

#include "bot/evaluation.hpp"
#include "bot/game_view.hpp"
#include "bot/placement_search.hpp"
#include "playfield/play_observer.hpp"

class ControlGame;

namespace bot {

/// The moves that bring the falling piece to a chosen placement: hold, turns, taps (a press
/// and, a step later, its release) and the hard drop.
std::deque<PlayerCommand> MovesFor(const Choice& choice);

/// The computer player. Between two game steps it looks at the game as a player sees it and
/// presses at most one control, through the same operations as the on-screen buttons. For each
/// new piece it chooses a placement; it keeps to its plan while the moves still lead there and
/// chooses again when they do not (the piece fell further than planned, a move was refused).
class BotPlayer {
public:
    explicit BotPlayer(Weights weights = {}) : weights_(weights) {}

    /// `playing`: the game runs and takes a player's controls now.
    void Act(ControlGame& game, bool playing);

    /// Placements chosen so far (a new piece or a change of plan each).
    int64_t Decisions() const { return decisions_; }

private:
    void Plan(const GameView& view, bool mayHold);
    bool StillLeadsThere(const GameView& view) const;
    void Press(ControlGame& game, PlayerCommand command);

    Weights weights_;
    std::deque<PlayerCommand> moves_;
    rules::Grid plannedOn_;  ///< the settled boxes when the plan was made
    rules::Piece target_;    ///< where the plan lands the piece
    bool planned_ = false;
    bool heldThisPiece_ = false;
    bool holdsFalling_ = false;  ///< the plan holds the falling piece first
    bool directionHeld_ = false;
    int64_t decisions_ = 0;
};

}  // namespace bot
