#pragma once
#include <ostream>
#include <string>

#include "app/game_app.hpp"
#include "app/options.hpp"

/// `--challenge-link LEVEL_FILE [--seed N] [--replay FILE] [--max-pieces N]`: prints the
/// level's challenge link once the computer player has won it from that start within the piece
/// limit; exits 1 with the reason when the level cannot be played, the replay is not of it,
/// or the computer does not win.
int RunChallengeLink(const Options& options, std::ostream& out, std::ostream& err);

/// `--challenge LINK`: opens the link's card in the built game; the reason it opens nothing,
/// or empty.
std::string OpenChallengeOption(const Options& options, GameApp& app);
