#include <gtest/gtest.h>

#include <cstdint>

#include "engine/backend/headless/headless_runner.hpp"
#include "engine_fixture.hpp"

namespace {

struct SecondsCase {
    double delta;
    int framesBefore;  ///< frames run first, so that the clock is already far along
    double seconds;
    uint64_t frames;
};

TEST(HeadlessRunner, SecondsRunsUntilThatMuchMoreRealTimeHasPassed) {
    const SecondsCase cases[] = {
        {1.0 / 60.0, 0, 1.0, 60},
        {1.0 / 60.0, 7, 0.5, 30},
        {1.0 / 60.0, 0, 0.01, 1},  // less than a frame still runs one
        {1.0 / 60.0, 0, 0.0, 0},
        {1.0 / 60.0, 0, -1.0, 0},
        {0.1, 0, 0.25, 3},
        {0.1, 0, 0.3, 3},
        {0.1, 3, 0.3, 3},
        {0.25, 0, 5.2, 21},
        // Past an hour of frames the clock's long sum has drifted by rounding.
        {1.0 / 60.0, 240000, 300.0, 18000},
    };
    for (const SecondsCase& row : cases) {
        engine::Scene scene{engine_test::TestServices()};
        engine::HeadlessRunner runner(scene, row.delta);
        runner.Frames(row.framesBefore);
        ASSERT_EQ(scene.GetClock().FrameCount(), static_cast<uint64_t>(row.framesBefore));
        const double startTime = scene.GetClock().RealTime();
        runner.Seconds(row.seconds);
        const uint64_t ran =
            scene.GetClock().FrameCount() - static_cast<uint64_t>(row.framesBefore);
        EXPECT_EQ(ran, row.frames) << "delta " << row.delta << ", after " << row.framesBefore
                                   << " frames, seconds " << row.seconds;
        if (row.seconds > 0.0) {
            EXPECT_GE(scene.GetClock().RealTime() - startTime, row.seconds - 1e-6);
        }
    }
}

TEST(HeadlessRunner, AFrameDeltaThatIsNotPositiveRunsNothing) {
    engine::Scene scene{engine_test::TestServices()};
    engine::HeadlessRunner runner(scene, 0.0);
    runner.Seconds(1.0);
    EXPECT_EQ(scene.GetClock().FrameCount(), 0u);
}

}  // namespace
