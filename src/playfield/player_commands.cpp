#include "playfield/control_game.hpp"

void ControlGame::Give(const GameCommand& command) {
    const bool down = command.press == Press::Down;
    switch (command.command) {
        case Command::MoveLeft:
        case Command::MoveRight:
            if (!down) return StopHorizontal();
            return MoveHorizontal(command.command == Command::MoveLeft);
        case Command::StopHorizontal:
            return StopHorizontal();
        case Command::Rotate:
            return Rotate();
        case Command::RotateBack:
            return RotateBack();
        case Command::SoftDrop:
            return down ? IncreaseSpeed() : DecreaseSpeed();
        case Command::HardDrop:
            return HardDrop();
        case Command::Hold:
            return Hold();
        case Command::Pause:
            return Pause();
        case Command::Revive:
            return ApplyRevival();
        case Command::SetHoldRule:
        case Command::SetRepeatDelay:
        case Command::SetRepeatPeriod:
        case Command::SetResumeCountdown:
            return ChangeSetting(command);
    }
}

void ControlGame::ChangeSetting(const GameCommand& command) {
    const CommandNote note(observer, command);
    ApplySetting(playSettings, command);
}
