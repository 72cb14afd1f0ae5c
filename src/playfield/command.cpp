#include "playfield/command.hpp"

namespace {

constexpr std::array<CommandInfo, kCommandCount> kCommands{{
    {Command::MoveLeft, "moveLeft", "MOVE LEFT", "left", "", "ControlGame.MoveHorizontal", "true",
     "", true},
    {Command::MoveRight, "moveRight", "MOVE RIGHT", "right", "", "ControlGame.MoveHorizontal",
     "false", "", true},
    {Command::Rotate, "rotate", "TURN", "turn", "", "ControlGame.Rotate"},
    {Command::RotateBack, "rotateBack", "TURN BACK", "back", "", "ControlGame.RotateBack"},
    {Command::SoftDrop, "softDrop", "FAST FALL", "fast", "slow", "ControlGame.IncreaseSpeed", "",
     "ControlGame.DecreaseSpeed", true},
    {Command::HardDrop, "hardDrop", "HARD DROP", "drop", "", "ControlGame.HardDrop"},
    {Command::Hold, "hold", "HOLD", "hold", "", "ControlGame.Hold"},
    {Command::Pause, "pause", "PAUSE", "", "", "ControlGame.Pause"},
    {Command::StopHorizontal, "", "", "stop", "", "ControlGame.StopHorizontal"},
    {Command::Revive, "", "", "revive"},
    {Command::SetHoldRule, "", "", "hold", "", "", "", "", false, true},
    {Command::SetRepeatDelay, "", "", "repeatDelay", "", "", "", "", false, true},
    {Command::SetRepeatPeriod, "", "", "repeatPeriod", "", "", "", "", false, true},
    {Command::SetResumeCountdown, "", "", "resumeCountdown", "", "", "", "", false, true},
}};

constexpr bool InOrder() {
    for (size_t i = 0; i < kCommands.size(); ++i) {
        if (static_cast<size_t>(kCommands[i].command) != i) return false;
    }
    return true;
}
static_assert(InOrder(), "the table lists the commands in their order");

constexpr Command kSettings[] = {Command::SetHoldRule, Command::SetRepeatDelay,
                                 Command::SetRepeatPeriod, Command::SetResumeCountdown};

}  // namespace

const std::array<CommandInfo, kCommandCount>& Commands() {
    return kCommands;
}

const CommandInfo& InfoOf(Command command) {
    return kCommands[static_cast<size_t>(command)];
}

std::string_view CommandWord(const GameCommand& command) {
    const CommandInfo& info = InfoOf(command.command);
    return command.press == Press::Up && !info.upWord.empty() ? info.upWord : info.word;
}

float SettingValue(const PlaySettings& settings, Command setting) {
    switch (setting) {
        case Command::SetHoldRule:
            return static_cast<float>(settings.hold);
        case Command::SetRepeatDelay:
            return settings.repeatDelay;
        case Command::SetRepeatPeriod:
            return settings.repeatPeriod;
        case Command::SetResumeCountdown:
            return settings.resumeCountdown ? 1.0f : 0.0f;
        default:
            return 0.0f;
    }
}

void ApplySetting(PlaySettings& settings, const GameCommand& command) {
    switch (command.command) {
        case Command::SetHoldRule:
            settings.hold = command.value != 0.0f ? HoldRule::FallingPiece : HoldRule::NextPiece;
            break;
        case Command::SetRepeatDelay:
            settings.repeatDelay = command.value;
            break;
        case Command::SetRepeatPeriod:
            settings.repeatPeriod = command.value;
            break;
        case Command::SetResumeCountdown:
            settings.resumeCountdown = command.value != 0.0f;
            break;
        default:
            break;
    }
}

std::vector<GameCommand> SettingChanges(const PlaySettings& from, const PlaySettings& to) {
    std::vector<GameCommand> changes;
    for (const Command setting : kSettings) {
        const float value = SettingValue(to, setting);
        if (SettingValue(from, setting) != value) changes.push_back({setting, Press::Down, value});
    }
    return changes;
}
