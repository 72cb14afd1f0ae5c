#include "playfield/control_game.hpp"

void ControlGame::MoveHorizontal(bool isLeft) {
    if (flow != FlowState::Playing) return;
    const CommandNote note(observer, {isLeft ? Command::MoveLeft : Command::MoveRight});
    // A second press while a direction is held replaces the earlier repetition instead of
    // leaving it running with nothing left to stop it.
    StopRoutine(horizontal);
    horizontal = StartRoutine(MoveHorizontalOneTime(isLeft));
}

void ControlGame::StopHorizontal() {
    const CommandNote note(observer, {Command::StopHorizontal});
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
    ShiftPiece({-sign, 0});
    SaveRunningGame();
}

bool ControlGame::CheckHorizontal(bool isLeft) const {
    return rules::CanSlide(SettledColors(), PieceCells(), isLeft);
}
