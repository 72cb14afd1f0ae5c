#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/game_manager.hpp"
#include "support/play_fixture.hpp"

namespace {

using testing_support::PlayFixture;

// Starts a Nail with its pivot in column 4, which leaves room for three moves to the left before
// its arm at column 3 meets the wall.
struct SidewaysFixture : PlayFixture {
    SidewaysFixture() {
        Game().timeToHorizontal = 0.1f;  // six frames
        PlacePiece({{4, 10}, {3, 9}, {4, 9}, {5, 9}}, {4, 9}, PieceType::Nail);
    }
    int PivotX() { return Game().rotatePivot.x; }
};

TEST(Sideways, HoldingADirectionMovesAtOnceThenEveryPeriodUntilReleased) {
    SidewaysFixture f;
    ControlGame& game = f.Game();
    game.MoveHorizontal(true);
    EXPECT_EQ(f.PivotX(), 3) << "the first move comes with the press";
    EXPECT_EQ(game.sign, 1);
    f.runner.Seconds(0.25);  // 2.5 periods
    EXPECT_EQ(f.PivotX(), 1) << "moves at 0, 1 and 2 periods";
    EXPECT_EQ(f.PieceCells(), (std::vector<Location>{{1, 10}, {0, 9}, {1, 9}, {2, 9}}));
    EXPECT_EQ(f.Get<ClassicManager>().rotatePivot, game.rotatePivot) << "the pivot is saved";
    game.StopHorizontal();
    game.MoveHorizontal(false);
    EXPECT_EQ(game.sign, -1);
    game.StopHorizontal();
    f.runner.Seconds(1.0);
    EXPECT_EQ(f.PivotX(), 2) << "released: one move, no repetition";
    EXPECT_FALSE(f.Occupied(0, 9));
    EXPECT_TRUE(f.Occupied(3, 9));
}

// The two presses cancel out and bring the pivot back to 4; two repeats to the right then take it
// to 6. If the left-hand repetition were still running, the two would keep undoing each other.
TEST(Sideways, ASecondPressWhileHeldReplacesTheFirstDirection) {
    SidewaysFixture f;
    ControlGame& game = f.Game();
    game.MoveHorizontal(true);
    game.MoveHorizontal(false);  // right pressed while left is still held
    EXPECT_EQ(f.PivotX(), 4);
    f.runner.Seconds(0.25);
    EXPECT_EQ(f.PivotX(), 6) << "only the right-hand routine repeats";
    game.StopHorizontal();
    f.runner.Seconds(0.5);
    EXPECT_EQ(f.PivotX(), 6) << "one release stops all repetition";
}

TEST(Sideways, FrozenTimeStillMakesTheFirstMove) {
    SidewaysFixture f;
    ControlGame& game = f.Game();
    f.scene.SetTimeScale(0.0f);
    game.MoveHorizontal(false);
    f.runner.Seconds(1.0);
    EXPECT_EQ(f.PivotX(), 5) << "the repetitions wait for game time";
    f.scene.SetTimeScale(1.0f);
    // Together with the six frames below this is nine frames of game time. One repeat falls due
    // after six and the next after twelve, so exactly one move is added.
    f.runner.Seconds(0.05);
    f.runner.Frames(6);
    EXPECT_EQ(f.PivotX(), 6);
    game.StopHorizontal();
}

// The first cell listed also serves as the pivot, so the test can tell whether the pivot moved
// along with the boxes or stayed behind with them.
struct BlockCase {
    std::string name;
    std::vector<Location> piece;
    std::vector<Location> settled;
    bool isLeft;
    bool moves;
};

TEST(Sideways, WallsAndSettledBoxesBlockThePieceItsOwnBoxesDoNot) {
    const std::vector<BlockCase> cases = {
        {"left wall", {{0, 5}, {1, 5}}, {}, true, false},
        {"right wall", {{9, 5}, {10, 5}}, {}, false, false},
        {"one box at the wall holds the whole piece", {{1, 6}, {0, 5}, {1, 5}}, {}, true, false},
        {"settled box beside the leading box", {{4, 5}, {5, 5}, {5, 6}}, {{3, 5}}, true, false},
        {"settled box beside the leading box of an upper row",
         {{4, 5}, {5, 5}, {5, 6}},
         {{4, 6}},
         true,
         false},
        {"settled box to the right", {{4, 5}, {5, 5}}, {{6, 5}}, false, false},
        {"own boxes in the way", {{4, 5}, {5, 5}, {6, 5}}, {}, true, true},
        {"own boxes in the way, right", {{4, 5}, {5, 5}, {6, 5}}, {}, false, true},
        {"settled box diagonal", {{4, 5}, {5, 5}}, {{3, 6}, {3, 4}}, true, true},
        {"settled box on the far side", {{4, 5}, {5, 5}}, {{6, 5}}, true, true},
        // The arms of a U around a settled box: the far arm would move onto it.
        {"settled box between the arms, left",
         {{2, 2}, {3, 2}, {4, 2}, {2, 1}, {4, 1}},
         {{3, 1}},
         true,
         false},
        {"settled box between the arms, right",
         {{2, 2}, {3, 2}, {4, 2}, {2, 1}, {4, 1}},
         {{3, 1}},
         false,
         false},
    };
    for (const BlockCase& row : cases) {
        PlayFixture f;
        ControlGame& game = f.Game();
        f.SettleBoxes(row.settled);
        f.PlacePiece(row.piece, row.piece.front());
        game.MoveHorizontal(row.isLeft);
        // Released at once, so the outcome shows the move of the press alone.
        game.StopHorizontal();
        std::vector<Location> expected = row.piece;
        if (row.moves) {
            for (Location& at : expected)
                at.x += row.isLeft ? -1 : 1;
        }
        EXPECT_EQ(f.PieceCells(), expected) << row.name;
        const int pivotShift = row.moves ? (row.isLeft ? -1 : 1) : 0;
        EXPECT_EQ(game.rotatePivot.x, row.piece.front().x + pivotShift) << row.name;
        for (const Location& at : row.settled)
            EXPECT_TRUE(f.Occupied(at.x, at.y)) << row.name;
        // Also catches a move that clears a cell after another box of the piece has entered it, as
        // happens when a row of boxes shifts by one.
        for (const Location& at : expected)
            EXPECT_TRUE(f.Occupied(at.x, at.y)) << row.name;
    }
}

// A blocked press doesn't end the repetition. The attempts at 0 and 0.1 s fail against the grey
// box at (2, 9); the cell is freed at 0.15 s, and the repeat at 0.2 s moves the piece without a
// new press.
TEST(Sideways, ABlockedPieceMovesAgainOnceTheWayIsFree) {
    SidewaysFixture f;
    ControlGame& game = f.Game();
    game.SpawnBox({2, 9}, BoxColor::Grey);
    game.MoveHorizontal(true);
    f.runner.Seconds(0.15);
    EXPECT_EQ(f.PivotX(), 4);
    // The object is reached through the cell, so it has to be switched off before the cell is
    // emptied.
    f.Game().Matrix[2][9]->Object().SetActive(false);
    f.Game().Matrix[2][9] = {};
    f.runner.Seconds(0.1);
    EXPECT_EQ(f.PivotX(), 3);
    game.StopHorizontal();
}

}  // namespace

namespace {

// The player's repeat times: a delay before the first repeat, then a period; 0 is the game's
// own timeToHorizontal (0.1 s here).
TEST(Sideways, TheRepeatDelayAndPeriodAreThePlayersChoice) {
    struct Case {
        float delay;
        float period;
        int held;  // frames, each half a period or more from a move
        int moved;
    };
    const Case cases[] = {
        {0.0f, 0.0f, 15, 3},   // the game's own timing: 0, 0.1, 0.2 s
        {0.3f, 0.05f, 16, 1},  // still waiting for the first repeat
        {0.3f, 0.05f, 20, 2},  // the first repeat at 0.3 s
        {0.3f, 0.05f, 26, 4},  // then 0.35 and 0.4 s
        {0.05f, 0.2f, 20, 3},  // 0, 0.05, 0.25 s
        {0.0f, 0.05f, 13, 4},  // the game's delay, the player's period: 0, 0.1, 0.15, 0.2 s
    };
    for (const Case& c : cases) {
        SidewaysFixture f;
        ControlGame& game = f.Game();
        // From column 9 the longest case, four moves, ends at column 5, just short of the
        // fixture's Nail box at (4, 10). A case with more moves would be blocked there and count
        // too few.
        f.PlacePiece({{9, 10}}, {9, 10}, PieceType::Note);
        game.playSettings.repeatDelay = c.delay;
        game.playSettings.repeatPeriod = c.period;
        game.MoveHorizontal(true);
        // In the fourth case 26 frames are about 0.43 s: moves at 0, 0.3, 0.35 and 0.4 s have
        // happened, and the one at 0.45 s hasn't.
        f.runner.Frames(c.held);
        game.StopHorizontal();
        EXPECT_EQ(9 - f.PivotX(), c.moved)
            << "delay " << c.delay << ", period " << c.period << ", held " << c.held;
    }
}

}  // namespace
