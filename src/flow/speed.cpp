#include "playfield/control_game.hpp"

namespace {

// How often a speed command looks again whether the row clear has ended, seconds.
constexpr float kRowClearPoll = 0.012f;

}  // namespace

void ControlGame::IncreaseSpeed() {
    if (!InGame()) return;
    const CommandNote note(observer, {Command::SoftDrop});
    StartRoutine(RestartFall(true));
}

void ControlGame::DecreaseSpeed() {
    if (!InGame()) return;
    const CommandNote note(observer, {Command::SoftDrop, Press::Up});
    StartRoutine(RestartFall(false));
}

engine::Routine ControlGame::RestartFall(bool fast) {
    const uint32_t command = ++speedCommands;
    // The fall is never replaced in the middle of a row clear.
    while (isDestroyRow)
        co_await engine::WaitGameSeconds(kRowClearPoll);
    // A later command waiting out the same clear decides the period, whichever poll ends first.
    if (command != speedCommands) co_return;
    StopRoutine(Down);
    Down = StartRoutine(MoveDown(fast ? timeToMoveDownHigh : timeToMoveDown));
}
