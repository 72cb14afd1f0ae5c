#include "engine/time/fixed_step.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using engine::FixedStep;
using engine::kFixedStep;

// Steps each display frame of `period` runs, over `frames` frames.
std::vector<int> StepsPerFrame(double period, int frames) {
    FixedStep steps;
    std::vector<int> due;
    for (int i = 0; i < frames; ++i)
        due.push_back(steps.Advance(period));
    return due;
}

TEST(FixedStep, EveryDisplayRateRunsSixtyStepsASecond) {
    struct Case {
        const char* name;
        double period;
        int framesPerSecond;
    };
    const Case cases[] = {
        {"60 Hz", 1.0 / 60.0, 60},    {"120 Hz", 1.0 / 120.0, 120}, {"144 Hz", 1.0 / 144.0, 144},
        {"30 Hz", 1.0 / 30.0, 30},    {"75 Hz", 1.0 / 75.0, 75},    {"24 Hz", 1.0 / 24.0, 24},
        {"240 Hz", 1.0 / 240.0, 240},
    };
    for (const Case& row : cases) {
        const std::vector<int> due = StepsPerFrame(row.period, row.framesPerSecond * 10);
        int total = 0;
        for (size_t frame = 0; frame < due.size(); ++frame) {
            total += due[frame];
            // By the end of each frame, exactly the steps whose time has come have run.
            const double shown = static_cast<double>(frame + 1) * row.period;
            EXPECT_EQ(total, static_cast<int>(std::floor(shown / kFixedStep + 1e-6)))
                << row.name << ", frame " << frame;
        }
        EXPECT_EQ(total, 600) << row.name;
    }
}

TEST(FixedStep, At144HzAStepRunsEveryFrameOfSixty) {
    // 144 Hz frames run one step on some frames and none on others, never two: a step every
    // sixtieth of a second, so the 12 frames of 1/12 s hold exactly 5 steps, each in the
    // first frame that reaches its time (frames 3, 5, 8, 10 and 12).
    const std::vector<int> due = StepsPerFrame(1.0 / 144.0, 12);
    const std::vector<int> expected{0, 0, 1, 0, 1, 0, 0, 1, 0, 1, 0, 1};
    EXPECT_EQ(due, expected);
}

TEST(FixedStep, AStallRunsABoundedNumberOfStepsAndDropsTheRest) {
    FixedStep steps;
    EXPECT_EQ(steps.Advance(kFixedStep), 1);
    EXPECT_EQ(steps.Advance(0.5), FixedStep::kMaxStepsPerFrame) << "half a second is 30 steps";
    EXPECT_LT(steps.PendingTicks(), engine::kTicksPerStep) << "the rest of the stall is dropped";
    EXPECT_EQ(steps.Advance(kFixedStep), 1) << "then one step per frame again";
    EXPECT_EQ(steps.Advance(3600.0), FixedStep::kMaxStepsPerFrame);
    EXPECT_EQ(steps.Advance(kFixedStep), 1);
}

TEST(FixedStep, ATimeThatIsNotPositiveRunsNothing) {
    FixedStep steps;
    for (const double seconds : {0.0, -1.0, std::nan("")})
        EXPECT_EQ(steps.Advance(seconds), 0) << seconds;
    EXPECT_EQ(steps.PendingTicks(), 0);
}

}  // namespace
