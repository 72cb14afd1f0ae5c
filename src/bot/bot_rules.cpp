/*
 * Simulates pieces on plain board values, so a search can try moves without touching the running
 * game. A piece is spawned, shifted or turned against the board, dropped, and then locked, which
 * clears full rows and reports the outcome. Moves work on a copy and assign it back only on
 * success, so a refused one changes nothing. Rows are numbered from the floor up, and a row's bits
 * and its colours must change together.
 */
#include "bot/bot_rules.hpp"

#include <algorithm>

#include "playfield/shapes.hpp"

namespace bot {

namespace {

// Lies outside the codes 0 to 3 that index the kick table, so it must be tested before a lookup.
constexpr int kFits = -1;
// The shift tried after a conflict, by the game's result code: right, left, down, none.
constexpr std::array<Location, 4> kKicks{{{1, 0}, {-1, 0}, {0, -1}, {0, 0}}};

// The game's candidate test: the code of the first conflicting cell in box order. A settled
// box on the pivot cell itself gives no code.
int ConflictCode(const Board& board, const Piece& candidate, Location pivot) {
    // Edges are tested before Filled, which indexes the rows directly and needs a cell on the
    // board. With the pivot at x 4, a settled box met at x 3 gives 0, the code for a kick to the
    // right.
    for (const Location& l : candidate) {
        if (l.x < 0) return 0;
        if (l.x >= kBoardWidth) return 1;
        if (l.y >= kBoardHeight) return 2;
        if (l.y < 0) return 3;
        if (!board.Filled(l)) continue;
        if (l.x < pivot.x) return 0;
        if (l.x > pivot.x) return 1;
        if (l.y > pivot.y) return 2;
        if (l.y < pivot.y) return 3;
    }
    return kFits;
}

bool AllFree(const Board& board, const Piece& piece) {
    return std::all_of(piece.begin(), piece.end(),
                       [&board](const Location& at) { return board.Free(at); });
}

}  // namespace

// The cell must be on the board, as nothing here checks it. Setting a bit twice is harmless, but
// the later colour wins.
void Board::Put(Location at, int color) {
    rows[static_cast<size_t>(at.y)] = static_cast<uint16_t>(rows[static_cast<size_t>(at.y)] |
                                                            (1U << static_cast<unsigned>(at.x)));
    colors[static_cast<size_t>(at.y)][static_cast<size_t>(at.x)] = static_cast<int8_t>(color);
}

// Box order matters here, so two pieces covering the same cells can still compare unequal.
bool Piece::operator==(const Piece& other) const {
    return count == other.count && pivot == other.pivot && type == other.type &&
           std::equal(begin(), end(), other.begin());
}

Piece SpawnedPiece(PieceType type) {
    Piece piece;
    piece.type = type;
    for (const Location& offset : BoardCells(type)) {
        // Offsets count from the spawn point: (1, 0) becomes (5, 17). No board is consulted, so
        // the new piece may overlap settled boxes.
        piece.cells[static_cast<size_t>(piece.count++)] = {kSpawnPoint.x + offset.x,
                                                           kSpawnPoint.y + offset.y};
    }
    const Location pivot = PivotOffset(type);
    piece.pivot = {kSpawnPoint.x + pivot.x, kSpawnPoint.y + pivot.y};
    return piece;
}

bool Shift(const Board& board, Piece& piece, int dx, int dy) {
    Piece moved = piece;
    for (Location& at : moved) {
        at.x += dx;
        at.y += dy;
    }
    if (!AllFree(board, moved)) return false;
    moved.pivot.x += dx;
    moved.pivot.y += dy;
    piece = moved;
    return true;
}

bool Turn(const Board& board, Piece& piece) {
    if (piece.type == PieceType::Square || piece.count == 0) return false;
    Piece candidate = piece;
    const Location p = piece.pivot;
    // A quarter turn clockwise about the pivot: a box one to the right, offset (1, 0), goes to (0,
    // -1), directly below.
    for (Location& at : candidate)
        at = {p.x + (at.y - p.y), p.y - (at.x - p.x)};
    const int code = ConflictCode(board, candidate, p);
    if (code != kFits) {
        const Location kick = kKicks[static_cast<size_t>(code)];
        for (Location& at : candidate) {
            at.x += kick.x;
            at.y += kick.y;
        }
        // One kick is tried and no second. Code 3 has a kick of (0, 0), so the same conflict is
        // found again and the turn is refused.
        if (ConflictCode(board, candidate, p) != kFits) return false;
    }
    // A turn never lands on a settled box; the pivot stays where it is, also after a kick.
    if (!AllFree(board, candidate)) return false;
    piece = candidate;
    return true;
}

void Drop(const Board& board, Piece& piece) {
    // The fall ends when the first box meets a box or the floor: the least free depth.
    int fall = kBoardHeight;
    for (const Location& at : piece) {
        int depth = 0;
        // The depth found so far caps the later searches: if the first box has 5 free cells below
        // it and the second has 2, the piece falls 2. The piece's own boxes are not on the board
        // and do not block it.
        while (depth < fall && board.Free({at.x, at.y - depth - 1}))
            ++depth;
        fall = depth;
    }
    if (fall > 0) Shift(board, piece, 0, -fall);
}

LockResult Lock(Board& board, const Piece& piece, int color) {
    // The piece must lie wholly on the board, and `color` must be 0 to 9 because it indexes the
    // counters for cleared boxes.
    for (const Location& at : piece)
        board.Put(at, color);
    LockResult result;
    // `to` is the next row to fill and never passes the row being read, so rows can be moved down
    // in place. With rows 0 and 2 full, row 1 goes to 0 and row 3 to 1.
    int to = 0;
    for (int y = 0; y < kBoardHeight; ++y) {
        const auto from = static_cast<size_t>(y);
        if (board.rows[from] == kFullRow) {
            ++result.rows;
            for (const int8_t c : board.colors[from])
                ++result.clearedColors[static_cast<size_t>(c)];
            continue;
        }
        board.rows[static_cast<size_t>(to)] = board.rows[from];
        board.colors[static_cast<size_t>(to)] = board.colors[from];
        ++to;
    }
    // The rows above the last kept one still hold their old contents and must be emptied, or boxes
    // would appear twice.
    for (int y = to; y < kBoardHeight; ++y) {
        board.rows[static_cast<size_t>(y)] = 0;
        board.colors[static_cast<size_t>(y)] = {};
    }
    // Judged after the clear, so a piece that reaches the top row does not lose if cleared rows
    // bring it down.
    result.lost = board.rows[kTopRow] != 0;
    return result;
}

std::array<int, kBoardWidth> ColumnHeights(const Board& board) {
    std::array<int, kBoardWidth> heights{};
    // Scanning from the top makes the first box found in a column the highest. Zero doubles as
    // "not found yet", which works because a found height is at least 1. Boxes at y 0 and 4 give
    // 5, with the gap between them ignored.
    for (int y = kTopRow; y >= 0; --y) {
        const unsigned row = board.rows[static_cast<size_t>(y)];
        for (int x = 0; x < kBoardWidth; ++x) {
            if (heights[static_cast<size_t>(x)] == 0 && (row >> x & 1U) != 0)
                heights[static_cast<size_t>(x)] = y + 1;
        }
    }
    return heights;
}

}  // namespace bot
