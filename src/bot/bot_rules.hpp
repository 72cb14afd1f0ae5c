#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "playfield/game_types.hpp"

// The play rules as the bot imagines them: the board, a piece and its moves, as plain values
// it can copy and try out by the thousand. They follow the game's own rules exactly (sideways,
// turns with their one-cell kick, the fall and the row clear), so that a planned placement is
// the one the game makes of the same moves.

namespace bot {

constexpr int kMaxPieceBoxes = 6;
constexpr Location kSpawnPoint{4, 17};
constexpr int kTopRow = kBoardHeight - 1;

/// The settled boxes: one bit per column in each row, and each box's colour.
struct Board {
    std::array<uint16_t, kBoardHeight> rows{};
    std::array<std::array<int8_t, kBoardWidth>, kBoardHeight> colors{};  ///< [y][x], BoxColor

    bool Filled(Location at) const { return (rows[static_cast<size_t>(at.y)] >> at.x & 1U) != 0; }
    /// On the board and free of a settled box.
    bool Free(Location at) const { return OnBoard(at) && !Filled(at); }
    void Put(Location at, int color);
};

constexpr uint16_t kFullRow = (1U << kBoardWidth) - 1U;

/// A falling piece: its boxes in the game's order and the point it turns about.
struct Piece {
    std::array<Location, kMaxPieceBoxes> cells{};
    int count = 0;
    Location pivot;
    PieceType type = PieceType::None;

    const Location* begin() const { return cells.data(); }
    const Location* end() const { return cells.data() + count; }
    Location* begin() { return cells.data(); }
    Location* end() { return cells.data() + count; }
    bool operator==(const Piece& other) const;
};

/// The piece as it enters at the spawn point; no boxes for a value that names no shape.
Piece SpawnedPiece(PieceType type);

/// Moves the piece by (dx, dy) when every box lands on a free cell; false leaves it as it was.
bool Shift(const Board& board, Piece& piece, int dx, int dy);
/// The game's clockwise turn with its one-cell kick; false leaves the piece as it was.
bool Turn(const Board& board, Piece& piece);
/// Lets the piece fall until it rests.
void Drop(const Board& board, Piece& piece);

/// What a lock step did.
struct LockResult {
    int rows = 0;                         ///< rows cleared
    std::array<int, 10> clearedColors{};  ///< boxes cleared, by BoxColor value
    bool lost = false;                    ///< the top row holds a box after the clear
};

/// Settles the piece in `color`, clears the full rows and drops the rows above them.
LockResult Lock(Board& board, const Piece& piece, int color);

/// Height of each column: one above its highest box, 0 when empty.
std::array<int, kBoardWidth> ColumnHeights(const Board& board);

}  // namespace bot
