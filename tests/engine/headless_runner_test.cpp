#include <gtest/gtest.h>

#include <cstdint>

#include "engine/backend/headless/headless_runner.hpp"
#include "engine_fixture.hpp"

namespace {

struct SecondsCase {
    double period;     ///< display frame period
    int framesBefore;  ///< display frames run first, so that the clock is already far along
    double seconds;
    uint64_t steps;  ///< fixed game steps the seconds run
};

TEST(HeadlessRunner, SecondsRunsTheDisplayFramesOfThatTimeAndTheStepsTheyMakeDue) {
    const SecondsCase cases[] = {
        {1.0 / 60.0, 0, 1.0, 60},
        {1.0 / 60.0, 7, 0.5, 30},
        {1.0 / 60.0, 0, 0.01, 1},  // less than a frame still runs one
        {1.0 / 60.0, 0, 0.0, 0},
        {1.0 / 60.0, 0, -1.0, 0},
        {1.0 / 120.0, 0, 1.0, 60},
        {1.0 / 120.0, 1, 0.01, 1},  // two frames of 1/120 s: one step
        {1.0 / 144.0, 0, 2.0, 120},
        {0.1, 0, 0.25, 18},  // three frames of 0.1 s: 0.3 s of steps
        {0.1, 3, 0.3, 18},
        {1.0 / 30.0, 0, 1.0, 60},
        // A frame longer than the catch-up bound runs the bound; the rest is dropped.
        {0.25, 0, 5.2, 21 * engine::FixedStep::kMaxStepsPerFrame},
        // Past an hour of frames: frames counted in whole ticks do not drift.
        {1.0 / 60.0, 240000, 300.0, 18000},
    };
    for (const SecondsCase& row : cases) {
        engine::Scene scene{engine_test::TestServices()};
        engine::HeadlessRunner runner(scene, row.period);
        runner.Frames(row.framesBefore);
        const uint64_t before = scene.GetClock().FrameCount();
        runner.Seconds(row.seconds);
        EXPECT_EQ(scene.GetClock().FrameCount() - before, row.steps)
            << "period " << row.period << ", after " << row.framesBefore << " frames, seconds "
            << row.seconds;
    }
}

TEST(HeadlessRunner, AFramePeriodThatIsNotPositiveRunsNothing) {
    engine::Scene scene{engine_test::TestServices()};
    engine::HeadlessRunner runner(scene, 0.0);
    runner.Seconds(1.0);
    runner.Frames(10);
    EXPECT_EQ(scene.GetClock().FrameCount(), 0u);
}

}  // namespace
