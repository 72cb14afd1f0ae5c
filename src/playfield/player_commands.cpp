/*
 * Carries out a command given as a value by calling the method for it. Nothing is checked here:
 * each method decides for itself whether the command applies, as Turn does when the piece does not
 * answer controls.
 */
#include "playfield/control_game.hpp"

void ControlGame::Give(PlayerCommand command) {
    switch (command) {
        case PlayerCommand::MoveLeft:
            // The argument is isLeft.
            return MoveHorizontal(true);
        case PlayerCommand::MoveRight:
            return MoveHorizontal(false);
        case PlayerCommand::StopHorizontal:
            return StopHorizontal();
        case PlayerCommand::Rotate:
            return Rotate();
        case PlayerCommand::RotateBack:
            return RotateBack();
        case PlayerCommand::HardDrop:
            return HardDrop();
        case PlayerCommand::Hold:
            return Hold();
        case PlayerCommand::IncreaseSpeed:
            return IncreaseSpeed();
        case PlayerCommand::DecreaseSpeed:
            return DecreaseSpeed();
        case PlayerCommand::Revive:
            return ApplyRevival();
    }
}
