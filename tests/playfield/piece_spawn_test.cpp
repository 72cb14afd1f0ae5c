#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "playfield/shapes.hpp"
#include "screens/pool_holders.hpp"
#include "support/play_fixture.hpp"

namespace {

using testing_support::PlayFixture;

// The order of the cells matters, since they are compared as a list with the boxes of the piece.
// The pivot isn't always the spawn point: shapes of a single row lie one row higher and turn about
// (4, 18).
struct SpawnCase {
    PieceType type;
    std::vector<Location> cells;  // board cells at the spawn point, in creation order
    Location pivot;
};

// Every shape at the spawn point (4, 17).
const std::vector<SpawnCase> kSpawnCases = {
    {PieceType::I, {{3, 18}, {4, 18}, {5, 18}, {6, 18}}, {4, 18}},
    {PieceType::L, {{5, 18}, {3, 17}, {4, 17}, {5, 17}}, {4, 17}},
    {PieceType::L2, {{3, 18}, {3, 17}, {4, 17}, {5, 17}}, {4, 17}},
    {PieceType::Z, {{3, 18}, {4, 18}, {4, 17}, {5, 17}}, {4, 17}},
    {PieceType::Z2, {{4, 18}, {5, 18}, {3, 17}, {4, 17}}, {4, 17}},
    {PieceType::Square, {{4, 18}, {5, 18}, {4, 17}, {5, 17}}, {4, 17}},
    {PieceType::Nail, {{4, 18}, {3, 17}, {4, 17}, {5, 17}}, {4, 17}},
    {PieceType::Plus, {{4, 18}, {3, 17}, {4, 17}, {5, 17}, {4, 16}}, {4, 17}},
    {PieceType::U, {{3, 18}, {3, 17}, {4, 17}, {5, 17}, {5, 18}}, {4, 17}},
    {PieceType::TwoThree, {{3, 18}, {4, 18}, {5, 18}, {3, 17}, {4, 17}, {5, 17}}, {4, 17}},
    {PieceType::Two, {{4, 18}, {5, 18}}, {4, 18}},
    {PieceType::Three, {{3, 18}, {4, 18}, {5, 18}}, {4, 18}},
    {PieceType::BigZ, {{3, 18}, {4, 18}, {4, 17}, {4, 16}, {5, 16}}, {4, 17}},
    {PieceType::BigZ2, {{4, 18}, {5, 18}, {4, 17}, {3, 16}, {4, 16}}, {4, 17}},
    {PieceType::SmallL, {{4, 18}, {4, 17}, {5, 17}}, {4, 17}},
    {PieceType::Note, {{4, 18}}, {4, 18}},
};

TEST(PieceSpawn, EveryShapeAtTheSpawnPointTakesItsCellsInOrderWithItsPivot) {
    PlayFixture f;
    ControlGame& game = f.Game();
    ASSERT_EQ(kSpawnCases.size(), static_cast<size_t>(kPieceTypeCount));
    for (const SpawnCase& row : kSpawnCases) {
        const std::string name = "shape " + std::to_string(static_cast<int>(row.type));
        PoolOf<BoxPool>(f.scene)->DespawnAll();
        for (auto& column : game.Matrix)
            column.fill({});
        game.nextColor = static_cast<int32_t>(BoxColor::Green);
        game.SpawnPiece(row.type, {4, 17});
        EXPECT_EQ(f.PieceCells(), row.cells) << name;
        EXPECT_EQ(game.rotatePivot, row.pivot) << name;
        EXPECT_EQ(game.currentType, row.type) << name;
        EXPECT_EQ(game.currentColor, static_cast<int32_t>(BoxColor::Green)) << name;
        for (const BoxRef& box : game.currentBox) {
            EXPECT_EQ(box->color, BoxColor::Green) << name;
            EXPECT_TRUE(game.Matrix[static_cast<size_t>(box->location.x)]
                                   [static_cast<size_t>(box->location.y)] == box)
                << name;
        }
        EXPECT_EQ(PoolOf<BoxPool>(f.scene)->SpawnedCount(), row.cells.size()) << name;
    }
}

TEST(PieceSpawn, ReusedBoxesTakeTheNewColour) {
    PlayFixture f;
    ControlGame& game = f.Game();
    game.nextColor = static_cast<int32_t>(BoxColor::Red);
    game.SpawnPiece(PieceType::Square, {4, 10});
    PoolOf<BoxPool>(f.scene)->DespawnAll();
    game.nextColor = static_cast<int32_t>(BoxColor::Blue2);
    game.SpawnPiece(PieceType::Square, {4, 10});
    for (const BoxRef& box : game.currentBox)
        EXPECT_EQ(box->color, BoxColor::Blue2);
}

// None still ends the current piece and takes over type and colour, but it has no pivot of its
// own, so the old (4, 17) stays rather than (1, 1).
TEST(PieceSpawn, NoneSpawnsNothingAndKeepsThePivot) {
    PlayFixture f;
    ControlGame& game = f.Game();
    game.SpawnPiece(PieceType::Nail, {4, 17});
    game.nextColor = static_cast<int32_t>(BoxColor::Orange);
    game.SpawnPiece(PieceType::None, {1, 1});
    EXPECT_TRUE(game.currentBox.empty());
    EXPECT_EQ(game.currentType, PieceType::None);
    EXPECT_EQ(game.currentColor, static_cast<int32_t>(BoxColor::Orange));
    EXPECT_EQ(game.rotatePivot, (Location{4, 17}));
    EXPECT_TRUE(f.Occupied(4, 18)) << "the previous piece stays on the board, settled";
}

TEST(PieceSpawn, NewPieceReplacesSettledBoxesBelowTheTopRow) {
    PlayFixture f;
    ControlGame& game = f.Game();
    game.SpawnBox({4, 16}, BoxColor::Grey);
    BoxRef settled = game.Matrix[4][16];
    game.SpawnPiece(PieceType::Plus, {4, 17});
    EXPECT_FALSE(PoolOf<BoxPool>(f.scene)->IsSpawned(settled->Object()));
    EXPECT_TRUE(game.Matrix[4][16] == game.currentBox.back());
}

TEST(Shapes, PreviewsDrawTheOneRowShapesOnTheirPivotRow) {
    EXPECT_EQ(PreviewCells(PieceType::I), (std::vector<Location>{{-1, 0}, {0, 0}, {1, 0}, {2, 0}}));
    EXPECT_EQ(PreviewCells(PieceType::Two), (std::vector<Location>{{0, 0}, {1, 0}}));
    EXPECT_EQ(PreviewCells(PieceType::Three), (std::vector<Location>{{-1, 0}, {0, 0}, {1, 0}}));
    EXPECT_EQ(PreviewCells(PieceType::Note), (std::vector<Location>{{0, 1}}));
    EXPECT_EQ(PreviewCells(PieceType::L), BoardCells(PieceType::L));
    EXPECT_TRUE(PreviewCells(PieceType::None).empty());
}

TEST(Shapes, EveryShapeIsKnownByItsCellsInEachTurnAndPlace) {
    for (int value = 0; value < kPieceTypeCount; ++value) {
        const auto type = static_cast<PieceType>(value);
        std::vector<Location> cells = BoardCells(type);
        for (int turn = 0; turn < 4; ++turn) {
            // Somewhere on the board, the boxes listed in another order.
            std::vector<Location> placed;
            for (const Location& cell : cells)
                placed.push_back({cell.x + 5, cell.y + 7});
            std::reverse(placed.begin(), placed.end());
            EXPECT_EQ(ShapeOfCells(placed), type) << "shape " << value << ", turn " << turn;
            // A clockwise quarter turn about the origin: (1, 0) becomes (0, -1). It comes after
            // the check, so turn 0 tests the shape as listed. Mirrored pairs such as Z and Z2 must
            // stay distinct through all four turns.
            for (Location& cell : cells)
                cell = {cell.y, -cell.x};
        }
    }
    // Near misses: no boxes, two that touch only at a corner, a row of four with a gap, and a row
    // of five, longer than any shape.
    const std::vector<std::vector<Location>> noShape = {
        {},
        {{0, 0}, {1, 1}},
        {{0, 0}, {1, 0}, {3, 0}, {4, 0}},
        {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}},
    };
    for (const std::vector<Location>& cells : noShape)
        EXPECT_EQ(ShapeOfCells(cells), PieceType::None) << cells.size() << " boxes";
}

}  // namespace
