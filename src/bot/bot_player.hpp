#pragma once
#include <cstdint>
#include <deque>

#include "bot/evaluation.hpp"
#include "bot/game_view.hpp"
#include "bot/placement_search.hpp"
#include "playfield/command.hpp"

class GameControls;
namespace engine {
class Scene;
}

namespace bot {

/// The moves that bring the falling piece to a chosen placement: hold, turns, taps (a press
/// and, a step later, its release) and the hard drop.
std::deque<Command> MovesFor(const Choice& choice);

/// The computer player. Between two game steps it looks at the game as a player sees it and
/// gives at most one command, through the scene's controls as every input does. For each
/// new piece it chooses a placement; it keeps to its plan while the moves still lead there and
/// chooses again when they do not (the piece fell further than planned, a move was refused).
class BotPlayer {
public:
    explicit BotPlayer(Weights weights = {}) : weights_(weights) {}

    /// One look at the scene's game and at most one command, while it takes a player's
    /// controls.
    void Act(engine::Scene& scene);

    /// Placements chosen so far (a new piece or a change of plan each).
    int64_t Decisions() const { return decisions_; }

private:
    void Plan(const GameView& view, bool mayHold);
    bool StillLeadsThere(const GameView& view) const;
    void Give(GameControls& controls, Command command);

    Weights weights_;
    std::deque<Command> moves_;
    rules::Grid plannedOn_;  ///< the settled boxes when the plan was made
    rules::Piece target_;    ///< where the plan lands the piece
    bool planned_ = false;
    bool heldThisPiece_ = false;
    bool holdsFalling_ = false;  ///< the plan holds the falling piece first
    bool directionHeld_ = false;
    int64_t decisions_ = 0;
};

}  // namespace bot
