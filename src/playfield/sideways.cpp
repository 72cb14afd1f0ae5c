#include "playfield/control_game.hpp"

void ControlGame::MoveHorizontal(bool isLeft) {
    if (flow != FlowState::Playing) return;
    const CommandNote note(observer, isLeft ? PlayerCommand::MoveLeft : PlayerCommand::MoveRight);
    // A second press while a direction is held replaces the earlier repetition instead of
    // leaving it running with nothing left to stop it.
    StopRoutine(horizontal);
    horizontal = StartRoutine(MoveHorizontalOneTime(isLeft));
}

void ControlGame::StopHorizontal() {
    const CommandNote note(observer, PlayerCommand::StopHorizontal);
    StopRoutine(horizontal);
    horizontal = {};
}

engine::Routine ControlGame::MoveHorizontalOneTime(bool isLeft) {
    // The player's repeat times; both are timeToHorizontal unless chosen otherwise.
    auto period = [this](float chosen) { return chosen > 0.0f ? chosen : timeToHorizontal; };
    MoveSidewaysOnce(isLeft);
    co_await engine::WaitGameSeconds(period(playSettings.repeatDelay));
    for (;;) {
        MoveSidewaysOnce(isLeft);
        co_await engine::WaitGameSeconds(period(playSettings.repeatPeriod));
    }
}

void ControlGame::MoveSidewaysOnce(bool isLeft) {
    sign = isLeft ? 1 : -1;
    // A held direction waits out a settled piece and moves the next one.
    if (!PieceAnswersControls() || !CheckHorizontal(isLeft)) return;
    UpdateOldLocation();
    for (BoxRef& piece : currentBox)
        piece->location.x -= sign;
    UpdateMatrix();
    rotatePivot.x -= sign;
    SaveRunningGame();
}

bool ControlGame::CheckHorizontal(bool isLeft) const {
    for (const BoxRef& piece : currentBox) {
        const Location l = piece->location;
        if ((isLeft && l.x == 0) || (!isLeft && l.x == kBoardWidth - 1)) return false;
        // The piece never blocks itself; anything else beside any of its boxes does.
        if (BoxMustCheckHorizontal(l, isLeft) &&
            Matrix[static_cast<size_t>(l.x - sign)][static_cast<size_t>(l.y)]) {
            return false;
        }
    }
    return true;
}

// Only the piece's own box right beside `loc` moves out of the way, not one further off: a
// settled box can sit in a gap of the piece's row (between the arms of a U).
bool ControlGame::BoxMustCheckHorizontal(Location loc, bool isLeft) const {
    return !CheckPieceItseft({loc.x + (isLeft ? -1 : 1), loc.y});
}
