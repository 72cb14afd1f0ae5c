#include "playfield/shapes.hpp"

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

}  // namespace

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
