#include "bot/placement_search.hpp"

#include <algorithm>
#include <limits>

namespace bot {

namespace {

constexpr double kLost = -1.0e9;
// Placements of the falling piece that are weighed with the piece after them.
constexpr size_t kLookAhead = 10;
constexpr int kBasicShapes = 7;
// The game's HardMode draw: 67 in 101 a basic shape, else one of the nine others.
constexpr double kHardBasicShare = 67.0 / 101.0;

// The cells a piece covers, whatever their order: each cell's index on the board, sorted.
using CellSet = std::array<int, rules::kMaxPieceBoxes>;

CellSet SortedCells(const rules::Piece& piece) {
    CellSet cells{};
    cells.fill(-1);
    for (int i = 0; i < piece.count; ++i) {
        const Location at = piece.cells[static_cast<size_t>(i)];
        int index = at.y * kBoardWidth + at.x;
        for (int j = 0; j < i; ++j) {
            if (index < cells[static_cast<size_t>(j)])
                std::swap(index, cells[static_cast<size_t>(j)]);
        }
        cells[static_cast<size_t>(i)] = index;
    }
    return cells;
}

void AddLanding(const rules::Grid& board, rules::Piece piece, int turns, int shift,
                std::vector<Placement>& found, std::vector<CellSet>& seen) {
    rules::Drop(board, piece);
    const CellSet cells = SortedCells(piece);
    for (size_t i = 0; i < seen.size(); ++i) {
        if (seen[i] != cells) continue;
        const Placement& old = found[i];
        if (turns + std::abs(shift) < old.turns + std::abs(old.shift))
            found[i] = {turns, shift, piece};
        return;
    }
    seen.push_back(cells);
    found.push_back({turns, shift, piece});
}

// The best a piece of `type` entering now can do on `board`: its lock and the board it leaves.
double BestFollow(const rules::Grid& board, PieceType type, int color,
                  const MissionCounters& missions, const Evaluator& judge) {
    const rules::Piece spawned = rules::SpawnedPiece(type);
    // A piece entering over settled boxes replaces them: the stack has reached the top.
    for (const Location& at : spawned) {
        if (board.Filled(at)) return kLost;
    }
    double best = kLost;
    for (const Placement& placement : Placements(board, spawned)) {
        rules::Grid after = board;
        const rules::LockResult result =
            rules::Lock(after, placement.landing.Cells(), static_cast<BoxColor>(color));
        MissionCounters counted = missions;
        counted.Count(result);
        if (result.lost && !(judge.Level() && counted.Won())) continue;
        best = std::max(best, judge.LockScore(result, missions, counted) + judge.BoardScore(after));
    }
    return best;
}

// The follow-up when the piece after this one is not yet drawn: the mean over the draws.
double ExpectedFollow(const rules::Grid& board, bool hardMode, const MissionCounters& missions,
                      const Evaluator& judge) {
    double sum = 0.0;
    const int shapes = hardMode ? kPieceTypeCount : kBasicShapes;
    for (int type = 0; type < shapes; ++type) {
        double share = 1.0 / kBasicShapes;
        if (hardMode) {
            share = type < kBasicShapes
                        ? kHardBasicShare / kBasicShapes
                        : (1.0 - kHardBasicShare) / (kPieceTypeCount - kBasicShapes);
        }
        sum += share * BestFollow(board, static_cast<PieceType>(type), 1, missions, judge);
    }
    return sum;
}

// A placement of the falling piece, locked: the board it leaves and what it gained.
struct Locked {
    const Placement* placement = nullptr;
    rules::Grid after;
    MissionCounters counted;
    double gained = 0.0;
    double alone = 0.0;  ///< its worth without looking further
    bool ends = false;   ///< it wins the level or loses the game: nothing follows
};

// One way to go on: whether to hold, the piece that is placed now, the one after it.
struct Option {
    bool hold = false;
    rules::Piece piece;
    int color = 1;
    PieceType follow = PieceType::None;  ///< None: not yet drawn
};

std::vector<Option> Options(const Situation& s) {
    std::vector<Option> options{{false, s.piece, s.pieceColor, s.next}};
    if (!s.mayHold) return options;
    if (!s.holdsFalling) {
        // The held piece comes next; into an empty slot the next goes, the one after unknown.
        if (s.next != PieceType::None) options.push_back({true, s.piece, s.pieceColor, s.held});
        return options;
    }
    // The falling piece goes into the hold and the held one (or the next) enters now.
    const bool empty = s.held == PieceType::None;
    const PieceType enters = empty ? s.next : s.held;
    if (enters == PieceType::None) return options;
    options.push_back({true, rules::SpawnedPiece(enters), empty ? s.nextColor : s.heldColor,
                       empty ? PieceType::None : s.next});
    return options;
}

Locked LockFirst(const Situation& s, const Option& option, const Placement& placement,
                 const Evaluator& judge) {
    Locked locked;
    locked.placement = &placement;
    locked.after = s.board;
    const rules::LockResult result =
        rules::Lock(locked.after, placement.landing.Cells(), static_cast<BoxColor>(option.color));
    locked.counted = s.missions;
    locked.counted.Count(result);
    locked.gained = judge.LockScore(result, s.missions, locked.counted);
    if (s.level && locked.counted.Won()) {
        locked.ends = true;
    } else if (result.lost) {
        locked.ends = true;
        locked.gained = kLost;
    }
    locked.alone = locked.gained + (locked.ends ? 0.0 : judge.BoardScore(locked.after));
    return locked;
}

// The worth of a locked placement with the piece after it.
double Value(const Situation& s, const Locked& first, PieceType follow, const Evaluator& judge) {
    if (first.ends) return first.gained;
    if (follow == PieceType::None)
        return first.gained + ExpectedFollow(first.after, s.hardMode, first.counted, judge);
    return first.gained + BestFollow(first.after, follow, 1, first.counted, judge);
}

}  // namespace

std::vector<Placement> Placements(const rules::Grid& board, const rules::Piece& start) {
    std::vector<Placement> found;
    std::vector<CellSet> seen;
    if (start.count == 0) return found;
    rules::Piece turned = start;
    for (int turns = 0; turns < 4; ++turns) {
        if (turns > 0 && !rules::Turn(board, turned, rules::Spin::Clockwise)) break;
        AddLanding(board, turned, turns, 0, found, seen);
        for (const int step : {-1, 1}) {
            rules::Piece moved = turned;
            for (int shift = step; rules::Shift(board, moved, {step, 0}); shift += step)
                AddLanding(board, moved, turns, shift, found, seen);
        }
    }
    return found;
}

Choice Choose(const Situation& s, const Weights& weights) {
    return Choose(s, Evaluator(weights, s.level, s.missions.type));
}

Choice Choose(const Situation& s, const Evaluator& judge) {
    Choice best;
    best.value = -std::numeric_limits<double>::infinity();
    for (const Option& option : Options(s)) {
        const std::vector<Placement> placements = Placements(s.board, option.piece);
        std::vector<Locked> firsts;
        firsts.reserve(placements.size());
        for (const Placement& placement : placements)
            firsts.push_back(LockFirst(s, option, placement, judge));
        // Only the most promising placements are worth a look at the piece after them.
        std::stable_sort(firsts.begin(), firsts.end(),
                         [](const Locked& a, const Locked& b) { return a.alone > b.alone; });
        if (firsts.size() > kLookAhead) firsts.resize(kLookAhead);
        for (const Locked& first : firsts) {
            const double value = Value(s, first, option.follow, judge);
            if (value > best.value) best = {option.hold, *first.placement, value, true};
        }
    }
    return best;
}

}  // namespace bot
