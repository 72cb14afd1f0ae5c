#pragma once
#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>

#include "playfield/game_types.hpp"

namespace rules {

/// A row with every cell filled, one bit a column.
constexpr uint16_t kFullRow = (1U << kBoardWidth) - 1U;

/// The board as a plain value: which cells hold a box and the colour of each. The move rules
/// read it; the computer player copies it by the thousand to try moves out. An empty cell
/// reads Space.
class Grid {
public:
    /// `at` must lie on the board (checked in debug builds), as for every cell accessor here.
    bool Filled(Location at) const { return (Row(at.y) >> at.x & 1U) != 0; }
    /// On the board and holding no box.
    bool Free(Location at) const { return OnBoard(at) && !Filled(at); }
    BoxColor ColorAt(Location at) const { return static_cast<BoxColor>(colors_[Index(at)]); }
    void Put(Location at, BoxColor color);
    void Empty(Location at);
    /// The filled cells of row `y`, column x at bit x.
    uint16_t Row(int32_t y) const {
        assert(y >= 0 && y < kBoardHeight);
        return rows_[static_cast<size_t>(y)];
    }
    /// Takes row `y` out: every row above it drops by one and the top row is left empty.
    void RemoveRow(int32_t y);

    bool operator==(const Grid&) const = default;

private:
    static size_t Index(Location at) {
        assert(OnBoard(at));
        return static_cast<size_t>(at.y * kBoardWidth + at.x);
    }

    std::array<uint16_t, kBoardHeight> rows_{};
    std::array<uint8_t, kBoardWidth * kBoardHeight> colors_{};  ///< BoxColor values, row by row
};

inline void Grid::Put(Location at, BoxColor color) {
    const size_t y = static_cast<size_t>(at.y);
    rows_[y] = static_cast<uint16_t>(Row(at.y) | 1U << at.x);
    colors_[Index(at)] = static_cast<uint8_t>(color);
}

inline void Grid::Empty(Location at) {
    const size_t y = static_cast<size_t>(at.y);
    rows_[y] = static_cast<uint16_t>(Row(at.y) & ~(1U << at.x));
    colors_[Index(at)] = static_cast<uint8_t>(BoxColor::Space);
}

inline void Grid::RemoveRow(int32_t y) {
    assert(y >= 0 && y < kBoardHeight);
    std::copy(rows_.begin() + y + 1, rows_.end(), rows_.begin() + y);
    rows_.back() = 0;
    const auto first = static_cast<std::ptrdiff_t>(y) * kBoardWidth;
    std::copy(colors_.begin() + first + kBoardWidth, colors_.end(), colors_.begin() + first);
    std::fill(colors_.end() - kBoardWidth, colors_.end(), static_cast<uint8_t>(BoxColor::Space));
}

}  // namespace rules
