#include "scene/held_controls.hpp"

#include "playfield/control_game.hpp"

namespace {

bool IsHeld(Command command) {
    return command == Command::MoveLeft || command == Command::MoveRight ||
           command == Command::SoftDrop;
}

// Where a held control's holders are kept.
size_t Slot(Command held) {
    return held == Command::SoftDrop ? 2 : held == Command::MoveRight ? 1 : 0;
}

uint8_t Bit(Source source) {
    return static_cast<uint8_t>(1U << static_cast<unsigned>(source));
}

}  // namespace

bool HeldControls::Holds(Command control) const {
    return IsHeld(control) && holders_[Slot(control)] != 0;
}

void HeldControls::Give(ControlGame& game, const GameCommand& command, Source source) {
    if (source == Source::Direct) return game.Give(command);
    if (!IsHeld(command.command)) {
        // A tap: the press acts, its release is nothing.
        if (command.press == Press::Down) game.Give(command);
        return;
    }
    if (command.press == Press::Down) {
        Press(game, command.command, source);
    } else {
        Release(game, command.command, source);
    }
}

void HeldControls::Press(ControlGame& game, Command control, Source source) {
    uint8_t& holders = holders_[Slot(control)];
    const bool first = holders == 0;
    holders = static_cast<uint8_t>(holders | Bit(source));
    if (control == Command::SoftDrop) {
        if (first) game.Give({Command::SoftDrop, Press::Down});
        return;
    }
    // Every press of a direction steps at once and repeats from there.
    movingLeft_ = control == Command::MoveLeft;
    game.Give({control, Press::Down});
}

void HeldControls::Release(ControlGame& game, Command control, Source source) {
    uint8_t& holders = holders_[Slot(control)];
    if ((holders & Bit(source)) == 0) return;
    holders = static_cast<uint8_t>(holders & ~Bit(source));
    if (holders != 0) return;  // another source still holds it
    if (control == Command::SoftDrop) return game.Give({Command::SoftDrop, Press::Up});
    // Only the direction pressed last moves; the other one, still held, takes over.
    const bool isLeft = control == Command::MoveLeft;
    if (movingLeft_ != isLeft) return;
    game.Give({Command::StopHorizontal});
    const Command other = isLeft ? Command::MoveRight : Command::MoveLeft;
    if (!Holds(other)) return;
    movingLeft_ = !isLeft;
    game.Give({other, Press::Down});
}

void HeldControls::ReleaseAll(ControlGame& game) {
    if (Holds(Command::MoveLeft) || Holds(Command::MoveRight)) {
        holders_[0] = holders_[1] = 0;
        game.Give({Command::StopHorizontal});
    }
    if (Holds(Command::SoftDrop)) {
        holders_[2] = 0;
        game.Give({Command::SoftDrop, Press::Up});
    }
}
