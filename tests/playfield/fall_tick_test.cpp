#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/sprite_renderer.hpp"
#include "screens/pool_holders.hpp"
#include "store/game_manager.hpp"
#include "support/play_fixture.hpp"

namespace {

using testing_support::PlayFixture;

// A flash shows in the tint's alpha: 127 while lit, 255 otherwise.
uint8_t Alpha(const BoxRef& box) {
    return box->Object().GetComponent<engine::SpriteRenderer>()->tint.a;
}

TEST(FallTick, FirstStepComesAfterOneFullPeriodAndMovesPieceAndPivot) {
    PlayFixture f;
    f.PlacePiece({{4, 18}, {3, 17}, {4, 17}, {5, 17}}, {4, 17}, PieceType::Nail);
    f.StartFall();
    // Stopping one frame short and then adding one pins the step to its exact frame.
    f.runner.Frames(PlayFixture::kFramesPerStep - 1);
    EXPECT_EQ(f.Game().rotatePivot, (Location{4, 17})) << "no step before the period is over";
    f.runner.Frames(1);
    EXPECT_EQ(f.PieceCells(), (std::vector<Location>{{4, 17}, {3, 16}, {4, 16}, {5, 16}}));
    EXPECT_EQ(f.Game().rotatePivot, (Location{4, 16}));
    // Cell (4, 17) is not among the emptied ones, because the box from (4, 18) has moved into it.
    EXPECT_FALSE(f.Occupied(4, 18));
    EXPECT_FALSE(f.Occupied(3, 17));
}

TEST(FallTick, CheckDownLooksOnlyBelowTheLowestBoxOfEachColumn) {
    PlayFixture f;
    ControlGame& game = f.Game();
    // A vertical I: the cells below its upper boxes are its own.
    f.PlacePiece({{5, 13}, {5, 12}, {5, 11}, {5, 10}}, {5, 12});
    game.SpawnBox({5, 5}, BoxColor::Grey);
    game.SpawnBox({6, 9}, BoxColor::Grey);  // beside the piece, not below it
    EXPECT_TRUE(game.CheckDown());
    f.StartFall();
    f.Steps(4);
    EXPECT_EQ(f.PieceCells(), (std::vector<Location>{{5, 9}, {5, 8}, {5, 7}, {5, 6}}));
    EXPECT_FALSE(game.CheckDown()) << "its bottom box stands on the settled box";

    f.PlacePiece({{2, 1}, {2, 0}, {3, 0}}, {2, 0});
    EXPECT_FALSE(game.CheckDown()) << "a box in row 0 stands on the floor";
    game.currentBox.clear();
    EXPECT_TRUE(game.CheckDown()) << "no piece, nothing in the way";
}

TEST(FallTick, ASettledBoxInAGapOfThePieceHoldsItUp) {
    PlayFixture f;
    ControlGame& game = f.Game();
    // A U on its side, open to the left, around a settled box: its upper arm stands on it.
    f.PlacePiece({{5, 12}, {6, 12}, {6, 11}, {6, 10}, {5, 10}}, {6, 11}, PieceType::U);
    game.SpawnBox({5, 11}, BoxColor::Grey);
    // Column 5 has piece boxes in rows 12 and 10, with the settled one between them. The cell
    // under row 10 is free, so looking only at the lowest box of the column would let the piece
    // fall through.
    EXPECT_FALSE(game.CheckDown());
    f.StartFall();
    f.Steps(2);
    ASSERT_TRUE(f.Occupied(5, 11));
    EXPECT_EQ(game.Matrix[5][11]->color, BoxColor::Grey) << "the settled box keeps its cell";
}

// Rows 3 and 4 wait for the two boxes of a vertical piece in column 0; a box above them
// drops by two.
struct TwoRowClear : PlayFixture {
    // The pile in column 0 fills rows 0 to 2, so the piece comes to rest in rows 4 and 3, the two
    // gaps. The green box sits just above the cleared rows and has to land in row 3.
    TwoRowClear() : PlayFixture(GameMode::Level) {
        FillRow(3, {0});
        FillRow(4, {0});
        for (int y = 0; y < 3; ++y)
            Game().SpawnBox({0, y}, BoxColor::Blue1);
        Game().SpawnBox({3, 5}, BoxColor::Green);
        PlacePiece({{0, 6}, {0, 5}}, {0, 5});
        ControlGameProbe::SetMissions(Game(), {MissonType::x2, 1}, {MissonType::Score, 500});
        StartFall();
    }
};

TEST(FallTick, ClearingRowsThreeAndFourTogether) {
    TwoRowClear f;
    ControlGame& game = f.Game();
    BoxRef above = game.Matrix[3][5];
    ASSERT_TRUE(f.RunUntil([&] { return game.IsDestroyRow(); }));
    // First pass: both rows found, one sound and one flash each.
    EXPECT_EQ(f.SoundsPlaying(game.destroyRow), 2);
    for (int x = 0; x < kBoardWidth; ++x) {
        EXPECT_EQ(Alpha(game.Matrix[static_cast<size_t>(x)][3]), 127) << "row 3 column " << x;
        EXPECT_EQ(Alpha(game.Matrix[static_cast<size_t>(x)][4]), 127) << "row 4 column " << x;
    }
    EXPECT_EQ(Alpha(game.Matrix[0][2]), 255) << "other rows do not flash";
    EXPECT_TRUE(f.Occupied(5, 3)) << "nothing is removed before the pause";

    ASSERT_TRUE(f.RunUntil([&] { return !game.IsDestroyRow(); }));
    EXPECT_EQ(game.score, 208) << "two rows and the piece";
    EXPECT_EQ(game.CountLine(), 2);
    EXPECT_EQ(game.mission1Value, 0) << "two rows at once count for x2";
    EXPECT_EQ(game.mission2Value, 500) << "mission 2 is not fed by other kinds";
    for (int x = 1; x < kBoardWidth; ++x) {
        EXPECT_EQ(f.Occupied(x, 3), x == 3) << "column " << x;
        EXPECT_FALSE(f.Occupied(x, 4)) << "column " << x;
    }
    ASSERT_TRUE(game.Matrix[3][3] == above);
    EXPECT_EQ(above->location, (Location{3, 3}));
    EXPECT_FLOAT_EQ(above->Object().WorldPosition().y, game.PosOfBox({3, 3}).y);
    EXPECT_EQ(PoolOf<BoxPool>(f.scene)->SpawnedCount(), 3u + 1u + 4u)
        << "column 0, the box above, new L";
}

// One lock step that clears rows 0 to rows - 1 at once: a vertical piece of as many boxes in
// column 0 completes them. Returns once the rows are gone.
void ClearRowsAtOnce(PlayFixture& f, int rows) {
    // Every row gets its gap in column 0, so no row is full until the piece locks.
    for (int y = 0; y < rows; ++y)
        f.FillRow(y, {0});
    ControlGame& game = f.Game();
    // SpawnNewBox appends, so boxes left in the list would become part of this piece.
    game.currentBox.clear();
    game.currentColor = static_cast<int32_t>(BoxColor::Red);
    for (int y = rows - 1; y >= 0; --y)
        game.SpawnNewBox({0, y});
    // No flash pause, so the rows go without a wait.
    game.timeToDestroyRow = 0.0f;
    // The target is counted from the value on entry, so a test may set the line counter
    // beforehand.
    const int32_t before = game.CountLine();
    f.StartFall();
    f.RunUntil([&] { return game.CountLine() == before + rows; });
}

TEST(FallTick, MultiRowMissionsCountOnlyTwoThreeOrFourRows) {
    const MissonType kinds[] = {MissonType::x2, MissonType::x3, MissonType::x4};
    for (int rows = 1; rows <= 5; ++rows) {
        for (int k = 0; k < 3; ++k) {
            // A new game for each of the 15 pairs, so score and missions never carry over.
            PlayFixture f(GameMode::Level);
            ControlGameProbe::SetMissions(f.Game(), {kinds[k], 5}, {});
            ClearRowsAtOnce(f, rows);
            f.runner.Frames(1);
            // k = 0, 1, 2 stands for x2, x3, x4. Three rows lower only the x3 mission, from 5 to
            // 4; one row or five rows lower none.
            const bool counts = rows == k + 2;
            EXPECT_EQ(f.Game().mission1Value, counts ? 4 : 5)
                << rows << " rows against mission x" << (k + 2);
            // Three rows give 308: the piece's 8 points are added once, however many rows go.
            EXPECT_EQ(f.Game().score, 100 * rows + 8) << rows << " rows";
        }
    }
}

TEST(FallTick, AClearDropsTheTopRowAndPlayGoesOn) {
    PlayFixture f;
    ControlGame& game = f.Game();
    auto lost = f.CountPosts(EventID::Lost);
    // Column 0 is filled up to row 14 and the piece stands on it in rows 15 to 18. It completes
    // row 15, so its top box drops from row 18 to row 17 and the game is not lost.
    for (int y = 0; y < 15; ++y)
        game.SpawnBox({0, y}, BoxColor::Grey);
    f.FillRow(15, {0});
    f.PlacePiece({{0, 15}, {0, 16}, {0, 17}, {0, 18}}, {0, 16});
    BoxRef top = game.Matrix[0][18];
    // Set before the lock, so the cells of the spawned piece are known in advance.
    game.nextType = PieceType::Z;
    game.timeToDestroyRow = 0.0f;
    f.StartFall();
    ASSERT_TRUE(f.RunUntil([&] { return game.CountLine() == 1; }));
    EXPECT_EQ(*lost, 0);
    ASSERT_TRUE(game.Matrix[0][17] == top);
    EXPECT_EQ(top->location, (Location{0, 17}));
    for (int x = 0; x < kBoardWidth; ++x)
        EXPECT_EQ(f.Occupied(x, 18), x == 3 || x == 4)
            << "only the new piece in row 18, column " << x;
    EXPECT_EQ(game.currentType, PieceType::Z);
    EXPECT_EQ(f.PieceCells(), (std::vector<Location>{{3, 18}, {4, 18}, {4, 17}, {5, 17}}));
}

TEST(FallTick, ALockInTheTopRowPostsLostAndSpawnsNothing) {
    PlayFixture f;
    ControlGame& game = f.Game();
    auto lost = f.CountPosts(EventID::Lost);
    // The same stack as in the test above, but row 15 is not filled. No row clears, and the piece
    // keeps its box in row 18.
    for (int y = 0; y < 15; ++y)
        game.SpawnBox({0, y}, BoxColor::Grey);
    f.PlacePiece({{0, 15}, {0, 16}, {0, 17}, {0, 18}}, {0, 16});
    const int scoreBefore = game.score;
    f.StartFall();
    f.Steps(1);
    EXPECT_EQ(*lost, 1);
    // The lock is scored even though it ends the game.
    EXPECT_EQ(game.score, scoreBefore + 8);
    EXPECT_EQ(f.PieceCells(), (std::vector<Location>{{0, 15}, {0, 16}, {0, 17}, {0, 18}}))
        << "the locked piece stays listed";
}

struct SpeedCase {
    GameMode mode;
    int32_t countLine;  // before the clear
    bool speedsUp;
};

TEST(FallTick, TenthClearedRowInClassicSpeedsUpTheNormalAndTheRunningPeriod) {
    const SpeedCase cases[] = {
        {GameMode::Classic, 9, true},    {GameMode::Classic, 99, true},
        {GameMode::Classic, 109, false}, {GameMode::Classic, 10, false},
        {GameMode::HardMode, 9, false},  {GameMode::Level, 19, false},
    };
    for (const SpeedCase& row : cases) {
        const std::string name = "mode " + std::to_string(static_cast<int>(row.mode)) + " from " +
                                 std::to_string(row.countLine);
        PlayFixture f(row.mode);
        ControlGame& game = f.Game();
        ControlGameProbe::SetCountLine(game, row.countLine);
        const int32_t stored = f.Get<ClassicManager>().countLine;
        ClearRowsAtOnce(f, 1);
        EXPECT_EQ(game.CountLine(), row.countLine + 1) << name;
        EXPECT_EQ(f.Get<ClassicManager>().countLine, stored + 1) << name << ": in every mode";
        EXPECT_EQ(f.Store().GetInt("countLine"), stored + 1) << name << ": and saved";
        EXPECT_EQ(game.timeToMoveDown,
                  row.speedsUp ? PlayFixture::kPeriod - 0.04f : PlayFixture::kPeriod)
            << name;
        // The new piece falls at the routine's own period: 4 frames for 0.06 s, else 6.
        ASSERT_EQ(game.rotatePivot.y, 17) << name;
        const int frames = row.speedsUp ? 4 : 6;
        f.runner.Frames(frames - 1);
        EXPECT_EQ(game.rotatePivot.y, 17) << name;
        f.runner.Frames(1);
        EXPECT_EQ(game.rotatePivot.y, 16) << name << ": one step after " << frames << " frames";
    }
}

TEST(FallTick, FastPeriodPlaysTheDownSoundUntilASpeedStepChangesIt) {
    PlayFixture f(GameMode::Classic);
    ControlGame& game = f.Game();
    // The fast period is given the fixture's own length, so Steps(1) still spans one step of this
    // fall.
    game.timeToMoveDownHigh = PlayFixture::kPeriod;
    game.timeToDestroyRow = 0.0f;
    // The clear below brings the count to 10, which shortens the running period by 0.04 s and
    // makes it differ from the fast one.
    ControlGameProbe::SetCountLine(game, 9);
    f.FillRow(0, {0});
    // The first step moves the piece down to the floor and the second locks it, completing row 0.
    f.PlacePiece({{0, 2}, {0, 1}}, {0, 1});
    f.StartFall(game.timeToMoveDownHigh);
    f.Steps(1);
    EXPECT_EQ(f.SoundsPlaying(game.down), 1) << "a moving step";
    f.Steps(1);
    EXPECT_EQ(f.SoundsPlaying(game.down), 2) << "the lock step as well";
    ASSERT_TRUE(f.RunUntil([&] { return game.CountLine() == 10; }));
    // At four frames a step this leaves time for about fifteen steps, and none of them may add a
    // sound.
    f.runner.Frames(60);
    EXPECT_EQ(f.SoundsPlaying(game.down), 2) << "the lowered period is no longer the fast one";
    EXPECT_LT(game.rotatePivot.y, 17) << "the fall goes on";
}

TEST(FallTick, ALockScoresThePieceAndSpawnsTheNextOne) {
    PlayFixture f;
    ControlGame& game = f.Game();
    // Already on the floor, so the first step locks it.
    f.PlacePiece({{4, 0}, {5, 0}}, {4, 0});
    game.nextType = PieceType::Square;
    game.nextColor = static_cast<int32_t>(BoxColor::Pupple);
    f.StartFall();
    f.Steps(1);
    // A piece of two boxes earns the same 8 points as the four-box one that loses the game above.
    EXPECT_EQ(game.score, 8);
    EXPECT_EQ(game.currentType, PieceType::Square);
    EXPECT_EQ(game.currentColor, static_cast<int32_t>(BoxColor::Pupple));
    EXPECT_TRUE(IsPieceType(static_cast<int>(game.nextType))) << "a new next piece is drawn";
    EXPECT_TRUE(f.Occupied(4, 0) && f.Occupied(5, 0)) << "the locked piece stays, settled";
}

TEST(DestroyRowEffect, FlashesFiveTimesAndSkipsEmptyCells) {
    PlayFixture f;
    ControlGame& game = f.Game();
    game.timeToDestroyRow = 0.6f;  // flashes of 0.06 s: 4 frames each
    // Column 2 stays empty, so the effect meets a cell without a box.
    f.FillRow(7, {2});
    game.StartRoutine(game.DestroyRowEffect(7));
    std::vector<uint8_t> alphas;
    // Five lit and five opaque spells of 4 frames come to 40 frames, so 60 samples reach past the
    // end.
    for (int i = 0; i < 60; ++i) {
        alphas.push_back(Alpha(game.Matrix[0][7]));
        f.runner.Frames(1);
    }
    int flashes = 0;
    for (size_t i = 0; i < alphas.size(); ++i) {
        // Counts the changes from opaque to lit, not the lit frames. A flash already on in the
        // first sample counts too, and testing i == 0 first keeps the index from going below zero.
        if (alphas[i] == 127 && (i == 0 || alphas[i - 1] == 255)) ++flashes;
    }
    EXPECT_EQ(flashes, 5);
    EXPECT_EQ(alphas.back(), 255) << "opaque again at the end";
    EXPECT_FALSE(f.Occupied(2, 7));
}

}  // namespace
