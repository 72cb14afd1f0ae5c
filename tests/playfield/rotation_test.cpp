#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/play_fixture.hpp"

namespace {

using testing_support::PlayFixture;

struct RotateCase {
    std::string name;
    PieceType type;
    std::vector<Location> piece;
    Location pivot;
    std::vector<Location> settled;
    std::vector<Location> expected;  // the piece after the turn; equal to `piece` when refused
};

TEST(Rotation, TurnsClockwiseAboutThePivotWithOneKickAtMost) {
    const std::vector<RotateCase> cases = {
        {"Nail at the spawn point",
         PieceType::Nail,
         {{4, 18}, {3, 17}, {4, 17}, {5, 17}},
         {4, 17},
         {},
         {{5, 17}, {4, 18}, {4, 17}, {4, 16}}},
        {"I just spawned: above the top, one row down",
         PieceType::I,
         {{3, 18}, {4, 18}, {5, 18}, {6, 18}},
         {4, 18},
         {},
         {{4, 18}, {4, 17}, {4, 16}, {4, 15}}},
        {"I just spawned, kicked cells taken: refused",
         PieceType::I,
         {{3, 18}, {4, 18}, {5, 18}, {6, 18}},
         {4, 18},
         {{4, 15}},
         {{3, 18}, {4, 18}, {5, 18}, {6, 18}}},
        {"vertical three at the left wall: one column right",
         PieceType::Three,
         {{0, 9}, {0, 10}, {0, 11}},
         {0, 10},
         {},
         {{0, 10}, {1, 10}, {2, 10}}},
        {"vertical three at the right wall: one column left",
         PieceType::Three,
         {{10, 9}, {10, 10}, {10, 11}},
         {10, 10},
         {},
         {{8, 10}, {9, 10}, {10, 10}}},
        {"settled box left of the pivot: one column right",
         PieceType::Three,
         {{4, 9}, {4, 10}, {4, 11}},
         {4, 10},
         {{3, 10}},
         {{4, 10}, {5, 10}, {6, 10}}},
        {"settled box below the pivot (code 3): refused",
         PieceType::Nail,
         {{4, 11}, {3, 10}, {4, 10}, {5, 10}},
         {4, 10},
         {{4, 9}},
         {{4, 11}, {3, 10}, {4, 10}, {5, 10}}},
        {"settled box above the pivot: one row down",
         PieceType::Nail,
         {{4, 9}, {3, 10}, {4, 10}, {5, 10}},
         {4, 10},
         {{4, 11}},
         {{3, 9}, {4, 10}, {4, 9}, {4, 8}}},
        {"own boxes are no conflict",
         PieceType::Plus,
         {{4, 11}, {3, 10}, {4, 10}, {5, 10}, {4, 9}},
         {4, 10},
         {},
         {{5, 10}, {4, 11}, {4, 10}, {4, 9}, {3, 10}}},
        {"Square never turns",
         PieceType::Square,
         {{4, 11}, {5, 11}, {4, 10}, {5, 10}},
         {4, 10},
         {},
         {{4, 11}, {5, 11}, {4, 10}, {5, 10}}},
        {"kicked off its pivot, the pivot cell settled: a kick onto it is refused",
         PieceType::Z,
         {{5, 5}, {6, 5}, {6, 4}, {7, 4}},
         {5, 4},
         {{5, 4}, {6, 3}},
         {{5, 5}, {6, 5}, {6, 4}, {7, 4}}},
        {"no piece", PieceType::L, {}, {4, 10}, {}, {}},
    };
    for (const RotateCase& row : cases) {
        PlayFixture f;
        ControlGame& game = f.Game();
        f.SettleBoxes(row.settled);
        f.PlacePiece(row.piece, row.pivot, row.type);
        game.Rotate();
        EXPECT_EQ(f.PieceCells(), row.expected) << row.name;
        EXPECT_EQ(game.rotatePivot, row.pivot) << row.name << ": the pivot never moves";
        EXPECT_EQ(f.SoundsPlaying(game.rotate), 1) << row.name << ": every request sounds";
        for (const Location& at : row.expected)
            EXPECT_TRUE(game.Matrix[static_cast<size_t>(at.x)][static_cast<size_t>(at.y)])
                << row.name;
        for (const Location& at : row.piece) {
            const bool kept =
                std::find(row.expected.begin(), row.expected.end(), at) != row.expected.end();
            EXPECT_EQ(f.Occupied(at.x, at.y), kept) << row.name << ": vacated cells are empty";
        }
        for (const Location& at : row.settled)
            EXPECT_TRUE(f.Occupied(at.x, at.y)) << row.name << ": settled boxes stay";
    }
}

TEST(Rotation, CheckRotateAndHoldCodesTheFirstConflictInBoxOrder) {
    PlayFixture f;
    ControlGame& game = f.Game();
    game.rotatePivot = {5, 5};
    game.SpawnBox({5, 5}, BoxColor::Grey);
    game.SpawnBox({5, 3}, BoxColor::Grey);
    struct Row {
        std::vector<Location> candidate;
        int32_t code;
    };
    const std::vector<Row> rows = {
        {{{-1, 5}, {11, 5}}, 0}, {{{11, 5}, {-1, 5}}, 1}, {{{3, 19}}, 2},        {{{3, -1}}, 3},
        {{{5, 3}}, 3},           {{{5, 5}}, -1},          {{{4, 4}, {5, 3}}, 3}, {{}, -1},
    };
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(game.CheckRotateAndHold(rows[i].candidate), rows[i].code) << "row " << i;
    game.SpawnBox({2, 5}, BoxColor::Grey);
    game.SpawnBox({8, 5}, BoxColor::Grey);
    game.SpawnBox({5, 8}, BoxColor::Grey);
    EXPECT_EQ(game.CheckRotateAndHold({{2, 5}}), 0);
    EXPECT_EQ(game.CheckRotateAndHold({{8, 5}}), 1);
    EXPECT_EQ(game.CheckRotateAndHold({{5, 8}}), 2);
}

}  // namespace
