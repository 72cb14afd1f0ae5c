#include "bot/evaluation.hpp"

#include <algorithm>
#include <cstdlib>

namespace bot {

namespace {

constexpr int32_t kX2 = 3;
constexpr int32_t kX4 = 5;

int Holes(const Board& board, const std::array<int, kBoardWidth>& heights) {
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

double BoardScore(const Board& board, const Weights& weights) {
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
    return weights.height * total + weights.holes * Holes(board, heights) +
           weights.bumpiness * bumps + weights.wells * DeepWells(heights) +
           weights.danger * std::max(0, highest - weights.safeHeight);
}

double LockScore(const LockResult& result, const MissionCounters& before,
                 const MissionCounters& after, bool level, const Weights& weights) {
    if (level && after.Won()) return weights.won;
    double score = 0.0;
    // A level that asks for multiple clears gains nothing from rows cleared one by one.
    const bool multiples = level && before.type >= kX2 && before.type <= kX4;
    if (!multiples) score += weights.rows * result.rows;
    if (level) score += weights.mission * (before.Remaining() - after.Remaining());
    return score;
}

}  // namespace bot
