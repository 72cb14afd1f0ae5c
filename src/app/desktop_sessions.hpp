#pragma once
#include "app/options.hpp"

namespace engine {
class SdlWindow;
}

/// `--replay FILE` in the window: the replay plays with Space or P (or a tap) to pause and
/// continue and Right and Left to change the speed between x1, x2 and x4. When it has played
/// to its end the game goes on as a player's game ends; the window stays until closed.
int RunReplayWindow(const Options& options);

/// `--bot` in the window: the computer plays game after game of the options' mode.
int RunBotWindow(const Options& options);

/// The home screen's demo in an open window: the computer plays Classic in a game of its own
/// (the player's saves are not touched) until a key or a tap. False when the window was
/// closed meanwhile.
bool RunDemo(engine::SdlWindow& window, const Options& options);
