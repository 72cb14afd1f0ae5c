#include "playfield/move_rules.hpp"

#include <algorithm>
#include <cassert>
#include <cstddef>

#include "playfield/shapes.hpp"

namespace rules {

namespace {

constexpr int kTopRow = kBoardHeight - 1;

// The shift tried after a conflict, by its code: right, left, down, and none for a conflict
// below the pivot, so that the retry fails. One cell, or as many as the candidate lies past the
// wall or the top it met: an I turned with its long end outward lies two cells past it, and
// either way of turning must bring it back as the other does.
Location Kick(int32_t code, std::span<const Location> candidate) {
    constexpr std::array<Location, 4> kKicks{{{1, 0}, {-1, 0}, {0, -1}, {0, 0}}};
    int32_t past = 1;
    for (const Location& at : candidate) {
        if (code == 0) past = std::max(past, -at.x);
        if (code == 1) past = std::max(past, at.x - (kBoardWidth - 1));
        if (code == 2) past = std::max(past, at.y - kTopRow);
    }
    const Location kick = kKicks[static_cast<size_t>(code)];
    return {kick.x * past, kick.y * past};
}

// A quarter turn about `pivot` with y up: clockwise an offset (dx, dy) becomes (dy, -dx),
// anticlockwise (-dy, dx).
Location TurnedAbout(Location at, Location pivot, Spin spin) {
    const int32_t way = spin == Spin::Clockwise ? 1 : -1;
    return {pivot.x + way * (at.y - pivot.y), pivot.y - way * (at.x - pivot.x)};
}

}  // namespace

bool Fits(const Grid& settled, std::span<const Location> cells, Location by) {
    return std::all_of(cells.begin(), cells.end(), [&settled, by](Location at) {
        return settled.Free({at.x + by.x, at.y + by.y});
    });
}

bool CanFall(const Grid& settled, std::span<const Location> cells) {
    return Fits(settled, cells, {0, -1});
}

bool CanSlide(const Grid& settled, std::span<const Location> cells, bool isLeft) {
    return Fits(settled, cells, {isLeft ? -1 : 1, 0});
}

int32_t DropDistance(const Grid& settled, std::span<const Location> cells) {
    // The fall ends where the first box meets a box or the floor: the least free depth.
    if (cells.empty()) return 0;
    int32_t fall = kBoardHeight;
    for (const Location& at : cells) {
        int32_t depth = 0;
        while (depth < fall && settled.Free({at.x, at.y - depth - 1}))
            ++depth;
        fall = depth;
    }
    return fall;
}

int32_t TurnConflict(const Grid& settled, std::span<const Location> candidate, Location pivot) {
    for (const Location& l : candidate) {
        // The edges first, so that no cell outside the board is read.
        if (l.x < 0) return 0;
        if (l.x >= kBoardWidth) return 1;
        if (l.y >= kBoardHeight) return 2;
        if (l.y < 0) return 3;
        if (!settled.Filled(l)) continue;
        if (l.x < pivot.x) return 0;
        if (l.x > pivot.x) return 1;
        if (l.y > pivot.y) return 2;
        if (l.y < pivot.y) return 3;
    }
    return kFits;
}

bool Turned(const Grid& settled, std::span<const Location> cells, Location pivot, PieceType type,
            Spin spin, std::span<Location> turned) {
    assert(turned.size() == cells.size());
    if (type == PieceType::Square) return false;
    std::transform(cells.begin(), cells.end(), turned.begin(),
                   [pivot, spin](Location at) { return TurnedAbout(at, pivot, spin); });
    if (const int32_t code = TurnConflict(settled, turned, pivot); code != kFits) {
        const Location kick = Kick(code, turned);
        for (Location& at : turned)
            at = {at.x + kick.x, at.y + kick.y};
        if (TurnConflict(settled, turned, pivot) != kFits) return false;
    }
    // A turn never takes the cell of a settled box, the pivot's own included.
    return Fits(settled, turned);
}

bool RowFull(const Grid& board, int32_t y) {
    return board.Row(y) == kFullRow;
}

bool TopRowTaken(const Grid& board) {
    return board.Row(kTopRow) != 0;
}

LockResult Lock(Grid& board, std::span<const Location> cells, BoxColor color) {
    for (const Location& at : cells)
        board.Put(at, color);
    LockResult result;
    // From the top down: taking a row out moves only the rows above it.
    for (int32_t y = kTopRow; y >= 0; --y) {
        if (!RowFull(board, y)) continue;
        ++result.rows;
        for (int32_t x = 0; x < kBoardWidth; ++x) {
            const auto value = static_cast<size_t>(board.ColorAt({x, y}));
            if (value < result.clearedColors.size()) ++result.clearedColors[value];
        }
        board.RemoveRow(y);
    }
    result.lost = TopRowTaken(board);
    return result;
}

Piece SpawnedPiece(PieceType type, Location at) {
    Piece piece;
    piece.type = type;
    for (const Location& offset : BoardCells(type))
        piece.cells[static_cast<size_t>(piece.count++)] = {at.x + offset.x, at.y + offset.y};
    const Location pivot = PivotOffset(type);
    piece.pivot = {at.x + pivot.x, at.y + pivot.y};
    return piece;
}

bool Shift(const Grid& settled, Piece& piece, Location by) {
    if (!Fits(settled, piece.Cells(), by)) return false;
    for (Location& at : piece)
        at = {at.x + by.x, at.y + by.y};
    piece.pivot = {piece.pivot.x + by.x, piece.pivot.y + by.y};
    return true;
}

bool Turn(const Grid& settled, Piece& piece, Spin spin) {
    Piece turned = piece;
    if (!Turned(settled, piece.Cells(), piece.pivot, piece.type, spin, turned.Cells()))
        return false;
    piece = turned;
    return true;
}

void Drop(const Grid& settled, Piece& piece) {
    const int32_t rows = DropDistance(settled, piece.Cells());
    if (rows > 0) Shift(settled, piece, {0, -rows});
}

}  // namespace rules
