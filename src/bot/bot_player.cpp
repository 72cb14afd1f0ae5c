#include "bot/bot_player.hpp"

#include <algorithm>
#include <cstdlib>

#include "playfield/control_game.hpp"

namespace bot {

namespace {

bool SameCells(const rules::Piece& a, const rules::Piece& b) {
    return a.count == b.count && std::all_of(a.begin(), a.end(), [&b](const Location& at) {
               return std::find(b.begin(), b.end(), at) != b.end();
           });
}

}  // namespace

std::deque<PlayerCommand> MovesFor(const Choice& choice) {
    std::deque<PlayerCommand> moves;
    if (choice.hold) moves.push_back(PlayerCommand::Hold);
    for (int i = 0; i < choice.placement.turns; ++i)
        moves.push_back(PlayerCommand::Rotate);
    const PlayerCommand press =
        choice.placement.shift < 0 ? PlayerCommand::MoveLeft : PlayerCommand::MoveRight;
    for (int i = 0; i < std::abs(choice.placement.shift); ++i) {
        moves.push_back(press);
        moves.push_back(PlayerCommand::StopHorizontal);
    }
    moves.push_back(PlayerCommand::HardDrop);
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
    if (!planned_ || view.board != plannedOn_) {
        heldThisPiece_ = false;
        Plan(view, true);
    } else if (!StillLeadsThere(view)) {
        Plan(view, !heldThisPiece_);
    }
    if (moves_.empty()) return;
    const PlayerCommand next = moves_.front();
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
        moves_ = {PlayerCommand::HardDrop};
        target_ = view.piece;
        rules::Drop(view.board, target_);
    }
    holdsFalling_ = choice.hold && view.holdsFalling;
    if (directionHeld_) moves_.push_front(PlayerCommand::StopHorizontal);
    plannedOn_ = view.board;
    planned_ = true;
}

bool BotPlayer::StillLeadsThere(const GameView& view) const {
    // The piece the plan steers comes out of the hold: there is nothing to check before.
    if (holdsFalling_ && !moves_.empty() && moves_.front() == PlayerCommand::Hold) return true;
    rules::Piece piece = view.piece;
    for (const PlayerCommand command : moves_) {
        if (command == PlayerCommand::Rotate &&
            !rules::Turn(view.board, piece, rules::Spin::Clockwise))
            return false;
        if (command == PlayerCommand::MoveLeft && !rules::Shift(view.board, piece, {-1, 0}))
            return false;
        if (command == PlayerCommand::MoveRight && !rules::Shift(view.board, piece, {1, 0}))
            return false;
    }
    rules::Drop(view.board, piece);
    return SameCells(piece, target_);
}

void BotPlayer::Press(ControlGame& game, PlayerCommand command) {
    if (command == PlayerCommand::Hold) heldThisPiece_ = true;
    if (command == PlayerCommand::MoveLeft || command == PlayerCommand::MoveRight)
        directionHeld_ = true;
    if (command == PlayerCommand::StopHorizontal) directionHeld_ = false;
    game.Give(command);
}

}  // namespace bot
