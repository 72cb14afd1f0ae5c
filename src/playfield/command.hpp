#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "playfield/play_settings.hpp"

/// Everything that moves the game, whoever gives it: keys, controller buttons, on-screen
/// buttons, gestures, scripts, replays and the computer player. The first kControlCount are
/// the controls a player binds to keys, in the order the settings screen lists them.
enum class Command : uint8_t {
    MoveLeft,
    MoveRight,
    Rotate,
    RotateBack,
    SoftDrop,  ///< pressed: the fast fall; let go: the normal fall again
    HardDrop,
    Hold,
    Pause,
    StopHorizontal,  ///< lets go of the sideways move, whichever way it goes
    Revive,          ///< a granted revival: the upper rows go, play goes on
    // The player's settings that change play, given when they change during a game.
    SetHoldRule,         ///< value: a HoldRule
    SetRepeatDelay,      ///< value: seconds, 0 for the game's own period
    SetRepeatPeriod,     ///< value: seconds, 0 for the game's own period
    SetResumeCountdown,  ///< value: 1 on, 0 off
};

constexpr int kControlCount = 8;
constexpr int kCommandCount = 14;

/// A held control pressed or let go; every other command is a press.
enum class Press : uint8_t { Down, Up };

/// One command as every input gives it.
struct GameCommand {
    Command command = Command::Rotate;
    Press press = Press::Down;
    float value = 0.0f;  ///< a setting's new value; 0 for the other commands

    bool operator==(const GameCommand&) const = default;
};

/// How a command is named wherever it is named: one row per command.
struct CommandInfo {
    Command command;
    /// In stored bindings and in Settings.Bind... ("moveLeft"); empty for no control.
    std::string_view name{};
    std::string_view label{};  ///< on the settings screen ("MOVE LEFT")
    /// In the replay text: the press ("left"), the release ("slow") where the game hears of
    /// one; a setting's name ("repeatDelay") on a `setting` line. Empty: never recorded.
    std::string_view word{};
    std::string_view upWord{};
    /// The script operations of the press and of the release ("ControlGame.IncreaseSpeed");
    /// `argument` tells apart two commands of one operation ("true" for MoveHorizontal true).
    std::string_view operation{};
    std::string_view argument{};
    std::string_view upOperation{};
    bool held = false;     ///< stays down until let go: the directions and the fast fall
    bool setting = false;  ///< one of the settings that change play
};

/// The whole table, in Command order.
const std::array<CommandInfo, kCommandCount>& Commands();
const CommandInfo& InfoOf(Command command);
/// The word the replay text gives `command` ("left", "slow", "hold"); empty when never recorded.
std::string_view CommandWord(const GameCommand& command);

/// The setting commands that turn `from` into `to`, one per changed setting.
std::vector<GameCommand> SettingChanges(const PlaySettings& from, const PlaySettings& to);
/// Carries out a setting command on `settings`.
void ApplySetting(PlaySettings& settings, const GameCommand& command);
/// The value a setting command would give `setting` now.
float SettingValue(const PlaySettings& settings, Command setting);
