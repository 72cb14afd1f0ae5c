#include "bot/bot_player.hpp"

#include <algorithm>
#include <cstdlib>

#include "playfield/control_game.hpp"

namespace bot {

namespace {

bool SameCells(const Piece& a, const Piece& b) {
    return a.count == b.count && std::all_of(a.begin(), a.end(), [&b](const Location& at) {
               return std::find(b.begin(), b.end(), at) != b.end();
           });
}

}  // namespace

std::deque<Action> MovesFor(const Choice& choice) {
    std::deque<Action> moves;
    if (choice.hold) moves.push_back(Action::Hold);
    for (int i = 0; i < choice.placement.turns; ++i)
        moves.push_back(Action::Turn);
    const Action press = choice.placement.shift < 0 ? Action::PressLeft : Action::PressRight;
    for (int i = 0; i < std::abs(choice.placement.shift); ++i) {
        moves.push_back(press);
        moves.push_back(Action::Release);
    }
    moves.push_back(Action::Drop);
    return moves;
}

void BotPlayer::Act(ControlGame& game, bool playing) {
    if (!playing) {
        planned_ = false;
        moves_.clear();
        return;
    }
    const GameView view = ReadView(game);
    // Controls do nothing while rows flash, and there is nothing to steer before a piece enters.
    if (view.clearing || view.piece.count == 0) return;
    // Only a lock (or a revival) changes the settled boxes: a new piece is falling.
    if (!planned_ || view.board.rows != plannedOn_.rows) {
        heldThisPiece_ = false;
        Plan(view, true);
    } else if (!StillLeadsThere(view)) {
        Plan(view, !heldThisPiece_);
    }
    if (moves_.empty()) return;
    const Action next = moves_.front();
    moves_.pop_front();
    Press(game, next);
}

void BotPlayer::Plan(const GameView& view, bool mayHold) {
    Situation s;
    s.board = view.board;
    s.piece = view.piece;
    s.pieceColor = view.pieceColor;
    s.next = view.next;
    s.nextColor = view.nextColor;
    s.held = view.held;
    s.heldColor = view.heldColor;
    s.mayHold = mayHold;
    s.holdsFalling = view.holdsFalling;
    s.hardMode = view.mode == GameMode::HardMode;
    s.level = view.mode == GameMode::Level;
    s.missions = view.missions;
    const Choice choice = Choose(s, weights_);
    ++decisions_;
    if (choice.found) {
        moves_ = MovesFor(choice);
        target_ = choice.placement.landing;
    } else {
        moves_ = {Action::Drop};
        target_ = view.piece;
        Drop(view.board, target_);
    }
    holdsFalling_ = choice.hold && view.holdsFalling;
    if (directionHeld_) moves_.push_front(Action::Release);
    plannedOn_ = view.board;
    planned_ = true;
}

bool BotPlayer::StillLeadsThere(const GameView& view) const {
    // The piece the plan steers comes out of the hold: there is nothing to check before.
    if (holdsFalling_ && !moves_.empty() && moves_.front() == Action::Hold) return true;
    Piece piece = view.piece;
    for (const Action action : moves_) {
        if (action == Action::Turn && !Turn(view.board, piece)) return false;
        if (action == Action::PressLeft && !Shift(view.board, piece, -1, 0)) return false;
        if (action == Action::PressRight && !Shift(view.board, piece, 1, 0)) return false;
    }
    Drop(view.board, piece);
    return SameCells(piece, target_);
}

void BotPlayer::Press(ControlGame& game, Action action) {
    switch (action) {
        case Action::Hold:
            heldThisPiece_ = true;
            game.Hold();
            break;
        case Action::Turn:
            game.Rotate();
            break;
        case Action::PressLeft:
        case Action::PressRight:
            directionHeld_ = true;
            game.MoveHorizontal(action == Action::PressLeft);
            break;
        case Action::Release:
            directionHeld_ = false;
            game.StopHorizontal();
            break;
        case Action::Drop:
            game.HardDrop();
            break;
    }
}

}  // namespace bot
