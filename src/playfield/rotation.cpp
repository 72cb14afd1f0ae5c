#include <algorithm>
#include <array>

#include "playfield/control_game.hpp"

namespace {

constexpr int32_t kFits = -1;

// The one-cell shift tried after a conflict, by result code: right, left, down, and none for a
// conflict below the pivot, so that retry fails.
constexpr std::array<Location, 4> kKicks{{{1, 0}, {-1, 0}, {0, -1}, {0, 0}}};

// Every cell empty or the piece's own. The result codes pass over a settled box in the pivot's
// own cell, which a kicked piece no longer covers.
bool AllFree(const ControlGame& game, const std::vector<Location>& cells) {
    return std::all_of(cells.begin(), cells.end(), [&game](Location l) {
        return OnBoard(l) && (!game.Matrix[static_cast<size_t>(l.x)][static_cast<size_t>(l.y)] ||
                              game.CheckPieceItseft(l));
    });
}

}  // namespace

void ControlGame::Rotate() {
    Turn(true);
}

void ControlGame::RotateBack() {
    Turn(false);
}

void ControlGame::Turn(bool clockwise) {
    if (!PieceAnswersControls()) return;
    const CommandNote note(observer, clockwise ? PlayerCommand::Rotate : PlayerCommand::RotateBack);
    SpawnAudio(rotate);
    if (currentType == PieceType::Square) return;
    // Clockwise with y up: an offset (dx, dy) from the pivot becomes (dy, -dx); anticlockwise
    // (-dy, dx). The kicks are the same either way: away from the first conflict.
    const int32_t turn = clockwise ? 1 : -1;
    std::vector<Location> candidate;
    candidate.reserve(currentBox.size());
    for (const BoxRef& piece : currentBox) {
        const Location at = piece->location;
        candidate.push_back({rotatePivot.x + turn * (at.y - rotatePivot.y),
                             rotatePivot.y - turn * (at.x - rotatePivot.x)});
    }
    const int32_t code = CheckRotateAndHold(candidate);
    if (code != kFits) {
        const Location kick = kKicks[static_cast<size_t>(code)];
        for (Location& at : candidate) {
            at.x += kick.x;
            at.y += kick.y;
        }
        if (CheckRotateAndHold(candidate) != kFits) return;
    }
    // A turn never takes the cell of a settled box.
    if (!AllFree(*this, candidate)) return;
    // The pivot stays where it is, also after a kick.
    UpdateOldLocation();
    for (size_t i = 0; i < currentBox.size(); ++i)
        currentBox[i]->location = candidate[i];
    UpdateMatrix();
    SaveRunningGame();
}

int32_t ControlGame::CheckRotateAndHold(const std::vector<Location>& temp) const {
    for (const Location& l : temp) {
        // The edges first, so that no cell outside the board is read.
        if (l.x < 0) return 0;
        if (l.x >= kBoardWidth) return 1;
        if (l.y >= kBoardHeight) return 2;
        if (l.y < 0) return 3;
        if (!Matrix[static_cast<size_t>(l.x)][static_cast<size_t>(l.y)] || CheckPieceItseft(l)) {
            continue;
        }
        if (l.x < rotatePivot.x) return 0;
        if (l.x > rotatePivot.x) return 1;
        if (l.y > rotatePivot.y) return 2;
        if (l.y < rotatePivot.y) return 3;
    }
    return kFits;
}

bool ControlGame::CheckPieceItseft(Location loc) const {
    return std::any_of(currentBox.begin(), currentBox.end(),
                       [loc](const BoxRef& piece) { return piece->location == loc; });
}
