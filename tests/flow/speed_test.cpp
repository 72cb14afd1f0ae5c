/*
 * Measures the falling piece's speed in whole frames while the speed commands restart the fall
 * routine. Changing speed replaces the running routine with one that first waits a full period,
 * except that a row clear in progress is allowed to finish first. The tests count frames between
 * steps of the pivot, so a missing, doubled or late routine shows as a wrong number.
 */
#include <gtest/gtest.h>

#include "support/play_fixture.hpp"

namespace {

using testing_support::PlayFixture;

// Frames until the falling piece's pivot next moves down.
int FramesToNextStep(PlayFixture& f, int limit = 60) {
    const int32_t y = f.Game().rotatePivot.y;
    for (int frames = 1; frames <= limit; ++frames) {
        f.runner.Frames(1);
        if (f.Game().rotatePivot.y != y) return frames;
    }
    return -1;
}

struct SpeedFixture : PlayFixture {
    SpeedFixture() : PlayFixture(GameMode::Classic) {
        Game().timeToMoveDownHigh = 0.05f;  // three frames
        Game().nextType = PieceType::Nail;
    }
    // Row 0 waits for one box in column 0; a single box falls into it from row `from`.
    void DropOneBoxOntoRowZero(int from) {
        FillRow(0, {0});
        // The box fills the one gap in row 0, so its lock always completes that row.
        PlacePiece({{0, from}}, {0, from});
    }
};

TEST(Speed, IncreaseRestartsTheFallFastAndDecreaseAtTheNormalPeriod) {
    SpeedFixture f;
    ControlGame& game = f.Game();
    f.PlacePiece({{4, 15}}, {4, 15});
    f.StartFall();
    EXPECT_EQ(FramesToNextStep(f), 6);
    game.IncreaseSpeed();
    EXPECT_EQ(FramesToNextStep(f), 3) << "the new routine waits a full fast period";
    EXPECT_EQ(FramesToNextStep(f), 3);
    // The two fast steps made two sounds. The steps at the normal period add none, so the count is
    // still 2 at the end.
    EXPECT_EQ(f.SoundsPlaying(game.down), 2) << "each fast step sounds";
    game.DecreaseSpeed();
    EXPECT_EQ(FramesToNextStep(f), 6);
    EXPECT_EQ(FramesToNextStep(f), 6);
    EXPECT_EQ(f.SoundsPlaying(game.down), 2);
}

TEST(Speed, ReleasingRestoresTheNormalPeriodWithTheStepsTakenMeanwhile) {
    SpeedFixture f;
    ControlGame& game = f.Game();
    game.timeToDestroyRow = 0.0f;
    // One row short of ten, so the row cleared below is the tenth, which lowers the period.
    ControlGameProbe::SetCountLine(game, 9);
    f.DropOneBoxOntoRowZero(3);
    f.StartFall();
    game.IncreaseSpeed();
    ASSERT_TRUE(f.RunUntil([&] { return game.CountLine() == 10; }));
    EXPECT_FLOAT_EQ(game.timeToMoveDown, PlayFixture::kPeriod - 0.04f);
    // The fast period drops from 0.05 s to 0.01 s, less than one frame at 60 frames a second, so
    // the piece moves on each frame.
    EXPECT_EQ(FramesToNextStep(f), 1) << "the running fast routine got 0.04 s faster too";
    game.DecreaseSpeed();
    // 0.06 s is 3.6 frames, so the step comes on the fourth.
    EXPECT_EQ(FramesToNextStep(f), 4) << "0.06 s: the lowered normal period";
    EXPECT_EQ(FramesToNextStep(f), 4);
}

TEST(Speed, SpeedingUpDuringARowClearTakesEffectOnlyAfterIt) {
    SpeedFixture f;
    ControlGame& game = f.Game();
    f.DropOneBoxOntoRowZero(0);
    f.StartFall();
    ASSERT_TRUE(f.RunUntil([&] { return game.IsDestroyRow(); }));
    // Keeps the handle of the routine doing the clear, to compare with the current one during the
    // pause and after it.
    const engine::RoutineHandle clearing = game.FallRoutine();
    game.IncreaseSpeed();
    f.runner.Seconds(0.5);
    ASSERT_TRUE(game.IsDestroyRow()) << "still in the 0.77 s pause";
    EXPECT_TRUE(game.FallRoutine() == clearing) << "the tick is not replaced mid-clear";
    ASSERT_TRUE(f.RunUntil([&] { return !game.IsDestroyRow(); }));
    EXPECT_EQ(game.CountLine(), 1) << "the clearing step finished";
    EXPECT_EQ(game.currentType, PieceType::Nail);
    f.runner.Frames(2);
    EXPECT_FALSE(game.FallRoutine() == clearing);
    EXPECT_FALSE(f.scene.Routines().IsRunning(clearing));
    // The new routine has already used up two frames of its three-frame wait, so one is left.
    EXPECT_EQ(FramesToNextStep(f), 3 - 2) << "fast from the restart on";
    EXPECT_EQ(FramesToNextStep(f), 3);
}

// Both commands arrive while the row is clearing and so wait for it to finish. Just one routine
// may survive: two running together would move the piece at uneven intervals. The first step comes
// after 5 frames because one of the six has passed already.
TEST(Speed, OfSeveralCommandsDuringAClearTheLastOneStartedKeepsRunning) {
    SpeedFixture f;
    ControlGame& game = f.Game();
    f.DropOneBoxOntoRowZero(0);
    f.StartFall();
    ASSERT_TRUE(f.RunUntil([&] { return game.IsDestroyRow(); }));
    game.IncreaseSpeed();
    game.DecreaseSpeed();
    ASSERT_TRUE(f.RunUntil([&] { return !game.IsDestroyRow(); }));
    f.runner.Frames(1);
    EXPECT_EQ(FramesToNextStep(f), 5);
    EXPECT_EQ(FramesToNextStep(f), 6) << "one routine at the normal period";
    // A fast step would have sounded, so 0 shows that the replaced fast routine never moved the
    // piece.
    EXPECT_EQ(f.SoundsPlaying(game.down), 0);
}

TEST(Speed, ACommandWhileFrozenWaitsForTimeToRun) {
    SpeedFixture f;
    ControlGame& game = f.Game();
    f.PlacePiece({{4, 15}}, {4, 15});
    f.StartFall();
    f.scene.SetTimeScale(0.0f);
    game.IncreaseSpeed();
    f.runner.Frames(30);
    EXPECT_EQ(game.rotatePivot.y, 15);
    f.scene.SetTimeScale(1.0f);
    // A full fast period of three frames follows the thaw, so the 30 frozen frames did not count
    // towards the wait.
    EXPECT_EQ(FramesToNextStep(f), 3);
}

}  // namespace
