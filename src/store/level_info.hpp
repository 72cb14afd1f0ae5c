#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "playfield/game_types.hpp"

/// Kind of a level mission; a colour mission is its BoxColor value plus 10.
enum class MissonType : int32_t {
    None = 0,
    Score = 1,
    Line = 2,
    x2 = 3,
    x3 = 4,
    x4 = 5,
    Blue1 = 11,
    Blue2 = 12,
    Green = 13,
    Orange = 14,
    Pupple = 15,
    Red = 16,
    Yellow = 17,
    Grey = 19,
};

constexpr bool IsMissonType(int value) {
    return (value >= 0 && value <= 5) || (value >= 11 && value <= 17) || value == 19;
}

struct Mission {
    MissonType type = MissonType::None;
    int32_t number = 0;
};

struct Row {
    std::vector<BoxColor> cells;
};

/// One level's definition: rows[0] is the top row of the board.
struct LevelInfo {
    std::string levelName;
    std::vector<Row> rows;
    Mission misson1;
    Mission misson2;

    void ResetData() {
        for (Row& row : rows)
            row.cells.clear();
        rows.clear();
    }
};
