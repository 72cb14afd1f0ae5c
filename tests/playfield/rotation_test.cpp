#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "engine/platform/random.hpp"
#include "support/play_fixture.hpp"

namespace {

using testing_support::PlayFixture;

// The expected cells follow the box order of the piece, so the comparison tracks where each single
// box went.
struct RotateCase {
    std::string name;
    PieceType type;
    std::vector<Location> piece;
    Location pivot;
    std::vector<Location> settled;
    std::vector<Location> expected;  // the piece after the turn; equal to `piece` when refused
};

// An offset (dx, dy) from the pivot becomes (dy, -dx). In the row with a settled box at (4, 11),
// the box at (3, 10) has offset (-1, 0) and would turn to (0, 1), which is that taken cell. The
// conflict lies above, so the whole turned piece moves one row down and the box ends at (4, 10).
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
        // A new fixture for each row keeps the sound count below at the one request made here.
        PlayFixture f;
        ControlGame& game = f.Game();
        f.SettleBoxes(row.settled);
        f.PlacePiece(row.piece, row.pivot, row.type);
        game.Rotate();
        EXPECT_EQ(f.PieceCells(), row.expected) << row.name;
        // A kick moves the boxes but not the pivot, so a kicked piece may no longer cover its
        // pivot cell. The Z row starts from such a state.
        EXPECT_EQ(game.rotatePivot, row.pivot) << row.name << ": the pivot never moves";
        EXPECT_EQ(f.SoundsPlaying(game.rotate), 1) << row.name << ": every request sounds";
        // A box may land where another box of the same piece was: the turned Nail fills (4, 18)
        // again, which its tip has just left. Clearing the old cells after filling the new ones
        // would leave holes here.
        for (const Location& at : row.expected)
            EXPECT_TRUE(game.Matrix[static_cast<size_t>(at.x)][static_cast<size_t>(at.y)])
                << row.name;
        for (const Location& at : row.piece) {
            // Cells used both before and after the turn must stay filled; the others the piece had
            // must be empty.
            const bool kept =
                std::find(row.expected.begin(), row.expected.end(), at) != row.expected.end();
            EXPECT_EQ(f.Occupied(at.x, at.y), kept) << row.name << ": vacated cells are empty";
        }
        for (const Location& at : row.settled)
            EXPECT_TRUE(f.Occupied(at.x, at.y)) << row.name << ": settled boxes stay";
    }
}

// Swaps left and right across the board: on its eleven columns, column 4 becomes 6 and column 0
// becomes 10.
Location Mirror(Location at) {
    return {kBoardWidth - 1 - at.x, at.y};
}

std::vector<Location> Mirror(const std::vector<Location>& cells) {
    std::vector<Location> mirrored;
    for (const Location& at : cells)
        mirrored.push_back(Mirror(at));
    return mirrored;
}

// The piece's cells after one turn of `piece` about `pivot` among `settled`.
std::vector<Location> TurnOnce(PlayFixture& f, const std::vector<Location>& piece, Location pivot,
                               const std::vector<Location>& settled, PieceType type,
                               bool clockwise) {
    // The fixture is shared by hundreds of turns, and boxes left from an earlier one would act as
    // obstacles.
    f.ClearBoard();
    f.SettleBoxes(settled);
    f.PlacePiece(piece, pivot, type);
    if (clockwise) {
        f.Game().Rotate();
    } else {
        f.Game().RotateBack();
    }
    return f.PieceCells();
}

TEST(Rotation, TurningBackIsTheMirrorImageOfTurningKicksIncluded) {
    PlayFixture f(GameMode::Level);
    EXPECT_EQ(
        TurnOnce(f, {{4, 18}, {3, 17}, {4, 17}, {5, 17}}, {4, 17}, {}, PieceType::Nail, false),
        (std::vector<Location>{{3, 17}, {4, 16}, {4, 17}, {4, 18}}))
        << "Nail at the spawn point, anticlockwise";
    // Random pieces among random boxes: turning back the original and turning the mirrored
    // board clockwise give mirrored results, whichever kick (or refusal) applies.
    engine::Random random;
    // A fixed seed repeats the same trials in each run, so the trial number in a failure message
    // is enough to find the case again.
    random.Seed(14);
    for (int trial = 0; trial < 300; ++trial) {
        const Location pivot{random.Range(0, kBoardWidth), random.Range(1, kBoardHeight - 1)};
        // The pivot joins the piece without an OnBoard check, so the ranges above must keep it on
        // the board.
        std::vector<Location> piece{pivot};
        // Even beside a wall, the cells around the pivot include at least four on the board, so
        // this loop can find its boxes.
        while (piece.size() < 4) {
            const Location at{pivot.x + random.Range(-1, 2), pivot.y + random.Range(-1, 2)};
            if (OnBoard(at) && std::find(piece.begin(), piece.end(), at) == piece.end())
                piece.push_back(at);
        }
        std::vector<Location> settled;
        for (int i = 0; i < 6; ++i) {
            const Location at{pivot.x + random.Range(-3, 4), pivot.y + random.Range(-3, 4)};
            if (OnBoard(at) && std::find(piece.begin(), piece.end(), at) == piece.end())
                settled.push_back(at);
        }
        // The cells are random, but the type is L. Square wouldn't do as a label, since it never
        // turns.
        const auto back = TurnOnce(f, piece, pivot, settled, PieceType::L, false);
        const auto mirrored =
            TurnOnce(f, Mirror(piece), Mirror(pivot), Mirror(settled), PieceType::L, true);
        EXPECT_EQ(back, Mirror(mirrored)) << "trial " << trial;
    }
}

std::vector<Location> Sorted(std::vector<Location> cells) {
    std::sort(cells.begin(), cells.end(),
              [](Location a, Location b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
    return cells;
}

// An I turned with its long end towards the top or a wall lies two cells past it; either way of
// turning is kicked back onto the board and ends in the cells the other way reaches.
TEST(Rotation, AnITurnsEitherWayAtTheTopAndAtBothWalls) {
    struct Case {
        std::string name;
        std::vector<Location> piece;
        Location pivot;
        std::vector<Location> settled;
        std::vector<Location> expected;  // sorted; empty when both ways are refused
    };
    const std::vector<Case> cases = {
        {"just spawned",
         {{3, 18}, {4, 18}, {5, 18}, {6, 18}},
         {4, 18},
         {},
         {{4, 15}, {4, 16}, {4, 17}, {4, 18}}},
        {"upright against the left wall",
         {{0, 11}, {0, 10}, {0, 9}, {0, 8}},
         {0, 10},
         {},
         {{0, 10}, {1, 10}, {2, 10}, {3, 10}}},
        {"upright against the right wall",
         {{10, 11}, {10, 10}, {10, 9}, {10, 8}},
         {10, 10},
         {},
         {{7, 10}, {8, 10}, {9, 10}, {10, 10}}},
        {"just spawned over a box where it would end",
         {{3, 18}, {4, 18}, {5, 18}, {6, 18}},
         {4, 18},
         {{4, 15}},
         {}},
    };
    PlayFixture f(GameMode::Level);
    for (const Case& row : cases) {
        for (const bool clockwise : {true, false}) {
            const std::string name = row.name + (clockwise ? ", clockwise" : ", anticlockwise");
            const auto turned =
                TurnOnce(f, row.piece, row.pivot, row.settled, PieceType::I, clockwise);
            EXPECT_EQ(Sorted(turned), row.expected.empty() ? Sorted(row.piece) : row.expected)
                << name;
            EXPECT_EQ(f.Game().rotatePivot, row.pivot) << name << ": the pivot never moves";
        }
    }
}

TEST(Rotation, CheckRotateAndHoldCodesTheFirstConflictInBoxOrder) {
    PlayFixture f;
    ControlGame& game = f.Game();
    // Conflicts are coded by their side of this pivot: 0 left, 1 right, 2 above, 3 below, and -1
    // for none.
    game.rotatePivot = {5, 5};
    game.SpawnBox({5, 5}, BoxColor::Grey);
    game.SpawnBox({5, 3}, BoxColor::Grey);
    struct Row {
        std::vector<Location> candidate;
        int32_t code;
    };
    // The first two rows hold the same cells in opposite order and give 0 and 1, so the first
    // conflict decides. A box on the pivot cell itself has no side and gives -1.
    const std::vector<Row> rows = {
        {{{-1, 5}, {11, 5}}, 0}, {{{11, 5}, {-1, 5}}, 1}, {{{3, 19}}, 2},        {{{3, -1}}, 3},
        {{{5, 3}}, 3},           {{{5, 5}}, -1},          {{{4, 4}, {5, 3}}, 3}, {{}, -1},
    };
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(game.CheckRotateAndHold(rows[i].candidate), rows[i].code) << "row " << i;
    // Settled boxes are coded like the walls, by comparing with the pivot at (5, 5): column 2 is
    // left of it, column 8 right, and row 8 above.
    game.SpawnBox({2, 5}, BoxColor::Grey);
    game.SpawnBox({8, 5}, BoxColor::Grey);
    game.SpawnBox({5, 8}, BoxColor::Grey);
    EXPECT_EQ(game.CheckRotateAndHold({{2, 5}}), 0);
    EXPECT_EQ(game.CheckRotateAndHold({{8, 5}}), 1);
    EXPECT_EQ(game.CheckRotateAndHold({{5, 8}}), 2);
}

}  // namespace
