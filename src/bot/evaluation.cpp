#include "bot/evaluation.hpp"

#include <algorithm>
#include <bit>
#include <cstdlib>

namespace bot {

namespace {

// Height of each column: one above its highest box, 0 when empty.
std::array<int, kBoardWidth> ColumnHeights(const rules::Grid& board) {
    std::array<int, kBoardWidth> heights{};
    for (int y = kBoardHeight - 1; y >= 0; --y) {
        const unsigned row = board.Row(y);
        for (int x = 0; x < kBoardWidth; ++x) {
            if (heights[static_cast<size_t>(x)] == 0 && (row >> x & 1U) != 0)
                heights[static_cast<size_t>(x)] = y + 1;
        }
    }
    return heights;
}

int Holes(const rules::Grid& board, const std::array<int, kBoardWidth>& heights) {
    int holes = 0;
    for (int x = 0; x < kBoardWidth; ++x) {
        for (int y = 0; y < heights[static_cast<size_t>(x)]; ++y) {
            if (!board.Filled({x, y})) ++holes;
        }
    }
    return holes;
}

// Depth beyond two of every column lower than both neighbours (the walls count as high): a
// deep well waits for one shape only.
int DeepWells(const std::array<int, kBoardWidth>& heights) {
    int cells = 0;
    for (int x = 0; x < kBoardWidth; ++x) {
        const int left = x > 0 ? heights[static_cast<size_t>(x - 1)] : kBoardHeight;
        const int right = x + 1 < kBoardWidth ? heights[static_cast<size_t>(x + 1)] : kBoardHeight;
        const int depth = std::min(left, right) - heights[static_cast<size_t>(x)];
        if (depth > 2) cells += depth - 2;
    }
    return cells;
}

}  // namespace

Evaluator::Evaluator(const Weights& weights, bool level, MissonType missionType)
    : w_(weights), level_(level), multiple_(level ? RowsAtOnce(missionType) : 0) {}

double Evaluator::BoardScore(const rules::Grid& board) const {
    const std::array<int, kBoardWidth> heights = ColumnHeights(board);
    int total = 0;
    int bumps = 0;
    int highest = 0;
    for (int x = 0; x < kBoardWidth; ++x) {
        const int h = heights[static_cast<size_t>(x)];
        total += h;
        highest = std::max(highest, h);
        if (x > 0) bumps += std::abs(h - heights[static_cast<size_t>(x - 1)]);
    }
    double score = w_.height * total + w_.holes * Holes(board, heights) + w_.bumpiness * bumps +
                   w_.danger * std::max(0, highest - w_.safeHeight);
    if (multiple_ > 0) return score + w_.readyRows * std::min(ReadyRows(board), multiple_);
    return score + w_.wells * DeepWells(heights);
}

// The rows from the bottom of the stack up that are full but for one cell in the same column,
// with nothing above them in it: one piece dropped there clears them together.
int Evaluator::ReadyRows(const rules::Grid& board) const {
    int ready = 0;
    unsigned well = 0;
    for (int y = 0; y < kBoardHeight; ++y) {
        const unsigned gap = rules::kFullRow & ~static_cast<unsigned>(board.Row(y));
        if (std::popcount(gap) != 1 || (well != 0 && gap != well)) break;
        well = gap;
        ++ready;
    }
    if (ready == 0) return 0;
    for (int y = ready; y < kBoardHeight; ++y) {
        if ((board.Row(y) & well) != 0) return 0;  // the well is covered
    }
    return ready;
}

double Evaluator::LockScore(const rules::LockResult& result, const MissionCounters& before,
                            const MissionCounters& after) const {
    if (level_ && after.Won()) return w_.won;
    double score = 0.0;
    if (multiple_ == 0) {
        score += w_.rows * result.rows;
    } else if (result.rows > 0 && result.rows != multiple_) {
        score += w_.wrongClear * result.rows;
    }
    if (level_) score += w_.mission * (before.Remaining() - after.Remaining());
    return score;
}

}  // namespace bot
