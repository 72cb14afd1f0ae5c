#pragma once
#include <cstdint>

/// A board cell: x is the column (0 at the left), y the row (0 at the bottom).
struct Location {
    int32_t x = 0;
    int32_t y = 0;
    constexpr Location() = default;
    constexpr Location(int32_t x_, int32_t y_) : x(x_), y(y_) {}
    bool operator==(const Location&) const = default;
};

/// Colour of a box; Space is an empty cell. There is no value 8.
enum class BoxColor : int32_t {
    Space = 0,
    Blue1 = 1,
    Blue2 = 2,
    Green = 3,
    Orange = 4,
    Pupple = 5,
    Red = 6,
    Yellow = 7,
    Grey = 9,
};

/// True for the values a stored or authored colour may take.
constexpr bool IsBoxColor(int value) {
    return value >= 0 && value <= 9 && value != 8;
}

/// Pieces are drawn in the colours [kFirstPieceColor, kPieceColorsEnd): Blue1 to Yellow, never
/// Grey.
constexpr int kFirstPieceColor = 1;
constexpr int kPieceColorsEnd = 8;

enum class PieceType : int32_t {
    None = -1,
    I = 0,
    L = 1,
    L2 = 2,
    Z = 3,
    Z2 = 4,
    Square = 5,
    Nail = 6,
    Plus = 7,
    U = 8,
    TwoThree = 9,
    Two = 10,
    Three = 11,
    BigZ = 12,
    BigZ2 = 13,
    SmallL = 14,
    Note = 15,
};

constexpr int kPieceTypeCount = 16;
constexpr bool IsPieceType(int value) {
    return value >= 0 && value < kPieceTypeCount;
}

enum class GameMode : int32_t { Level = 0, HardMode = 1, Classic = 2 };

/// `value` + `add` for a non-negative `add`, held at the 32-bit maximum instead of
/// overflowing: scores and row counts stop there.
constexpr int32_t SaturatingAdd(int32_t value, int32_t add) {
    return value > INT32_MAX - add ? INT32_MAX : value + add;
}

constexpr int kBoardWidth = 11;
constexpr int kBoardHeight = 19;
/// Where every new piece enters the board.
constexpr Location kSpawnPoint{4, 17};

constexpr bool OnBoard(Location at) {
    return at.x >= 0 && at.x < kBoardWidth && at.y >= 0 && at.y < kBoardHeight;
}
