#include "playfield/shapes.hpp"

#include <algorithm>
#include <array>
#include <cstddef>

namespace {

constexpr size_t kMaxBoxes = 6;

struct Shape {
    size_t count;
    std::array<Location, kMaxBoxes> cells;  // offsets from the spawn point, creation order
    Location pivot;                         // offset of the pivot from the spawn point
    bool previewOnPivotRow;                 // the previews draw it one row lower
};

// Indexed by PieceType value.
constexpr std::array<Shape, kPieceTypeCount> kShapes{{
    {4, {{{-1, 1}, {0, 1}, {1, 1}, {2, 1}}}, {0, 1}, true},                    // I
    {4, {{{1, 1}, {-1, 0}, {0, 0}, {1, 0}}}, {0, 0}, false},                   // L
    {4, {{{-1, 1}, {-1, 0}, {0, 0}, {1, 0}}}, {0, 0}, false},                  // L2
    {4, {{{-1, 1}, {0, 1}, {0, 0}, {1, 0}}}, {0, 0}, false},                   // Z
    {4, {{{0, 1}, {1, 1}, {-1, 0}, {0, 0}}}, {0, 0}, false},                   // Z2
    {4, {{{0, 1}, {1, 1}, {0, 0}, {1, 0}}}, {0, 0}, false},                    // Square
    {4, {{{0, 1}, {-1, 0}, {0, 0}, {1, 0}}}, {0, 0}, false},                   // Nail
    {5, {{{0, 1}, {-1, 0}, {0, 0}, {1, 0}, {0, -1}}}, {0, 0}, false},          // Plus
    {5, {{{-1, 1}, {-1, 0}, {0, 0}, {1, 0}, {1, 1}}}, {0, 0}, false},          // U
    {6, {{{-1, 1}, {0, 1}, {1, 1}, {-1, 0}, {0, 0}, {1, 0}}}, {0, 0}, false},  // TwoThree
    {2, {{{0, 1}, {1, 1}}}, {0, 1}, true},                                     // Two
    {3, {{{-1, 1}, {0, 1}, {1, 1}}}, {0, 1}, true},                            // Three
    {5, {{{-1, 1}, {0, 1}, {0, 0}, {0, -1}, {1, -1}}}, {0, 0}, false},         // BigZ
    {5, {{{0, 1}, {1, 1}, {0, 0}, {-1, -1}, {0, -1}}}, {0, 0}, false},         // BigZ2
    {3, {{{0, 1}, {0, 0}, {1, 0}}}, {0, 0}, false},                            // SmallL
    {1, {{{0, 1}}}, {0, 1}, false},                                            // Note
}};

const Shape* Find(PieceType type) {
    const int value = static_cast<int>(type);
    return IsPieceType(value) ? &kShapes[static_cast<size_t>(value)] : nullptr;
}

// The cells moved so that their lowest row and leftmost column are 0, in a fixed order: two
// placements of one shape in one turn compare equal.
std::vector<Location> Normalised(std::vector<Location> cells) {
    if (cells.empty()) return cells;
    Location origin = cells.front();
    for (const Location& cell : cells) {
        origin.x = std::min(origin.x, cell.x);
        origin.y = std::min(origin.y, cell.y);
    }
    for (Location& cell : cells)
        cell = {cell.x - origin.x, cell.y - origin.y};
    std::sort(cells.begin(), cells.end(),
              [](Location a, Location b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
    return cells;
}

}  // namespace

PieceType ShapeOfCells(const std::vector<Location>& cells) {
    const std::vector<Location> wanted = Normalised(cells);
    for (int value = 0; value < kPieceTypeCount; ++value) {
        const auto type = static_cast<PieceType>(value);
        std::vector<Location> turned = BoardCells(type);
        if (turned.size() != cells.size()) continue;
        for (int turn = 0; turn < 4; ++turn) {
            if (Normalised(turned) == wanted) return type;
            for (Location& cell : turned)
                cell = {cell.y, -cell.x};  // a quarter turn clockwise, as Rotate turns
        }
    }
    return PieceType::None;
}

std::vector<Location> BoardCells(PieceType type) {
    const Shape* shape = Find(type);
    if (shape == nullptr) return {};
    return {shape->cells.begin(), shape->cells.begin() + static_cast<std::ptrdiff_t>(shape->count)};
}

Location PivotOffset(PieceType type) {
    const Shape* shape = Find(type);
    return shape != nullptr ? shape->pivot : Location{};
}

std::vector<Location> PreviewCells(PieceType type) {
    std::vector<Location> cells = BoardCells(type);
    const Shape* shape = Find(type);
    if (shape != nullptr && shape->previewOnPivotRow) {
        for (Location& cell : cells)
            cell.y -= 1;
    }
    return cells;
}
