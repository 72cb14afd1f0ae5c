#pragma once
#include <array>
#include <cstdint>

#include "playfield/command.hpp"

class ControlGame;

/// Where a command comes from. The player's devices hold their controls down until they let
/// go of them; scripts, replays, the computer player and the settings (Direct) give each
/// command to the game as it is.
enum class Source : uint8_t { Direct, Keyboard, Pad, Buttons, Touch };

/// What the player holds down (the two directions and the fast fall), for every source at
/// once: a control stays down while any source holds it, so a drag on the board or a second
/// device never lets go of what another still holds. Hands the game what follows from each
/// press and release.
class HeldControls {
public:
    void Give(ControlGame& game, const GameCommand& command, Source source);
    /// Lets go of everything held: a menu opened or the window lost focus.
    void ReleaseAll(ControlGame& game);
    bool Holds(Command control) const;

private:
    void Press(ControlGame& game, Command control, Source source);
    void Release(ControlGame& game, Command control, Source source);

    std::array<uint8_t, 3> holders_{};  ///< per held control, a bit for each source holding it
    bool movingLeft_ = false;           ///< the direction of the running sideways move
};
