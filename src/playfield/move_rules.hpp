#pragma once
#include <array>
#include <cstdint>
#include <span>

#include "playfield/game_types.hpp"
#include "playfield/grid.hpp"

// Where a falling piece may go: one set of rules that the game asks before it moves its boxes
// and that the computer player plans with. Every check reads the settled boxes only (the
// falling piece's own cells are free to it) and changes nothing it is given by const.

namespace rules {

/// Which way a piece turns; a quarter turn either way, kicked alike.
enum class Spin { Clockwise, Anticlockwise };

/// The code of a turn candidate that meets nothing. Otherwise the code names the first
/// conflict in box order: 0 left (off the board, or a settled box left of the pivot's column),
/// 1 right, 2 above (above the top row, or in the pivot's column above the pivot), 3 below.
constexpr int32_t kFits = -1;

/// True when every cell, moved by `by`, lies on the board and holds no settled box.
bool Fits(const Grid& settled, std::span<const Location> cells, Location by = {0, 0});
/// The piece can fall one row.
bool CanFall(const Grid& settled, std::span<const Location> cells);
/// The piece can move one column left (`isLeft`) or right.
bool CanSlide(const Grid& settled, std::span<const Location> cells, bool isLeft);
/// Rows the piece can still fall; 0 when it rests or has no boxes.
int32_t DropDistance(const Grid& settled, std::span<const Location> cells);

/// The conflict code of a turn candidate (kFits when none). A settled box on the pivot's own
/// cell gives no code: a piece kicked off its pivot meets it there only in the final test.
int32_t TurnConflict(const Grid& settled, std::span<const Location> candidate, Location pivot);
/// Writes into `turned` (as long as `cells`) the cells a quarter turn about `pivot` takes
/// `cells` to, shifted by one kick away from the first conflict when there is one (one cell
/// from a settled box, back onto the board from a wall or the top). False when
/// the turn is refused: a Square never turns, and a kicked candidate must meet nothing. The
/// pivot itself never moves.
bool Turned(const Grid& settled, std::span<const Location> cells, Location pivot, PieceType type,
            Spin spin, std::span<Location> turned);

/// A row whose every cell holds a box.
bool RowFull(const Grid& board, int32_t y);
/// The top row holds a box: the game is lost when a lock step leaves it so.
bool TopRowTaken(const Grid& board);

/// What a lock step does to the board.
struct LockResult {
    int rows = 0;                         ///< rows cleared
    std::array<int, 10> clearedColors{};  ///< boxes cleared, by BoxColor value
    bool lost = false;                    ///< the top row holds a box after the clear
};

/// Settles `cells` in `color`, clears every full row and drops the rows above it, as the lock
/// step of the fall does to the pooled boxes.
LockResult Lock(Grid& board, std::span<const Location> cells, BoxColor color);

constexpr int kMaxPieceBoxes = 6;  ///< the largest shape

/// A piece as a plain value, for trying moves out: its boxes in the game's order, the point it
/// turns about and its shape.
struct Piece {
    std::array<Location, kMaxPieceBoxes> cells{};
    int count = 0;
    Location pivot;
    PieceType type = PieceType::None;

    std::span<const Location> Cells() const { return {cells.data(), static_cast<size_t>(count)}; }
    std::span<Location> Cells() { return {cells.data(), static_cast<size_t>(count)}; }
    const Location* begin() const { return cells.data(); }
    const Location* end() const { return cells.data() + count; }
    Location* begin() { return cells.data(); }
    Location* end() { return cells.data() + count; }
};

/// The piece as it enters with its spawn point at `at`; no boxes for a value that names no shape.
Piece SpawnedPiece(PieceType type, Location at = kSpawnPoint);
/// Moves the piece and its pivot by `by` when it fits there; false leaves it as it was.
bool Shift(const Grid& settled, Piece& piece, Location by);
/// The turn of `Turned`; false leaves the piece as it was.
bool Turn(const Grid& settled, Piece& piece, Spin spin);
/// Lets the piece fall until it rests, as a hard drop does.
void Drop(const Grid& settled, Piece& piece);

}  // namespace rules
