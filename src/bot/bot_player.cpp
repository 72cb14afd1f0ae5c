#include "bot/bot_player.hpp"

#include <algorithm>
#include <cstdlib>

#include "engine/scene/scene.hpp"
#include "playfield/control_game.hpp"
#include "scene/controls.hpp"

namespace bot {

namespace {

bool SameCells(const rules::Piece& a, const rules::Piece& b) {
    return a.count == b.count && std::all_of(a.begin(), a.end(), [&b](const Location& at) {
               return std::find(b.begin(), b.end(), at) != b.end();
           });
}

}  // namespace

std::deque<Command> MovesFor(const Choice& choice) {
    std::deque<Command> moves;
    if (choice.hold) moves.push_back(Command::Hold);
    for (int i = 0; i < choice.placement.turns; ++i)
        moves.push_back(Command::Rotate);
    const Command press = choice.placement.shift < 0 ? Command::MoveLeft : Command::MoveRight;
    for (int i = 0; i < std::abs(choice.placement.shift); ++i) {
        moves.push_back(press);
        moves.push_back(Command::StopHorizontal);
    }
    moves.push_back(Command::HardDrop);
    return moves;
}

void BotPlayer::Act(engine::Scene& scene) {
    GameControls* controls = scene.Find<GameControls>();
    if (controls == nullptr || !controls->Playing()) {
        planned_ = false;
        moves_.clear();
        return;
    }
    const GameView view = ReadView(scene.Get<ControlGame>());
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
    const Command next = moves_.front();
    moves_.pop_front();
    Give(*controls, next);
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
        moves_ = {Command::HardDrop};
        target_ = view.piece;
        rules::Drop(view.board, target_);
    }
    holdsFalling_ = choice.hold && view.holdsFalling;
    if (directionHeld_) moves_.push_front(Command::StopHorizontal);
    plannedOn_ = view.board;
    planned_ = true;
}

bool BotPlayer::StillLeadsThere(const GameView& view) const {
    // The piece the plan steers comes out of the hold: there is nothing to check before.
    if (holdsFalling_ && !moves_.empty() && moves_.front() == Command::Hold) return true;
    rules::Piece piece = view.piece;
    for (const Command command : moves_) {
        if (command == Command::Rotate && !rules::Turn(view.board, piece, rules::Spin::Clockwise))
            return false;
        if (command == Command::MoveLeft && !rules::Shift(view.board, piece, {-1, 0})) return false;
        if (command == Command::MoveRight && !rules::Shift(view.board, piece, {1, 0})) return false;
    }
    rules::Drop(view.board, piece);
    return SameCells(piece, target_);
}

void BotPlayer::Give(GameControls& controls, Command command) {
    if (command == Command::Hold) heldThisPiece_ = true;
    if (command == Command::MoveLeft || command == Command::MoveRight) directionHeld_ = true;
    if (command == Command::StopHorizontal) directionHeld_ = false;
    controls.Give({command, Press::Down});
}

}  // namespace bot
