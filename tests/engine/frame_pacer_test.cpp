// The one pacer of the window, the page and the headless runner: whole steps, the steps of a
// scene at rest only move the clocks, and a front that sleeps as long as it may wakes at the
// step that has work.
#include "engine/render/frame_pacer.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "engine/backend/headless/headless_runner.hpp"
#include "engine_fixture.hpp"

namespace {

using engine::FramePacer;
using engine::kFixedStep;
using engine_test::Host;
using engine_test::SceneFixture;

engine::Routine ResumeAfter(engine::WaitAwaiter wait, const engine::Clock* clock,
                            int64_t* resumedAt) {
    co_await wait;
    *resumedAt = static_cast<int64_t>(clock->FrameCount());
}

struct PacerFixture : SceneFixture {
    PacerFixture() { pacer.Advance(2 * kFixedStep); }  // the host starts, then the scene rests

    Host& host = scene.CreateObject("host").AddComponent<Host>();
    FramePacer pacer{scene, nullptr};
    int wakes = 0;

    /// A front that sleeps as long as the pacer allows, `wakes` times at most.
    void Sleep(int times) {
        for (int i = 0; i < times && !std::isinf(pacer.SecondsToSleep()); ++i) {
            pacer.CatchUp(pacer.SecondsToSleep());
            pacer.Advance(0.0);
            ++wakes;
        }
    }
};

struct SleepCase {
    const char* name;
    float scale;
    bool real;           ///< a real-time wait, else game time
    int64_t resumeStep;  ///< the step it resumes in, counted from its start; -1 for never
};

TEST(FramePacer, AFrontThatSleepsAsLongAsItMayWakesAtTheStepThatHasWork) {
    const SleepCase cases[] = {
        {"half a second of game time", 1.0f, false, 30},
        {"game time frozen: only input can wake it", 0.0f, false, -1},
        {"half a second of real time while frozen", 0.0f, true, 30},
    };
    for (const SleepCase& row : cases) {
        PacerFixture f;
        f.scene.SetTimeScale(row.scale);
        int64_t resumedAt = -1;
        const auto start = static_cast<int64_t>(f.scene.GetClock().FrameCount());
        f.host.StartRoutine(
            ResumeAfter(row.real ? engine::WaitRealSeconds(0.5) : engine::WaitGameSeconds(0.5),
                        &f.scene.GetClock(), &resumedAt));
        f.pacer.InputArrived();  // started from outside the steps
        f.Sleep(10);
        EXPECT_EQ(resumedAt < 0 ? -1 : resumedAt - start, row.resumeStep) << row.name;
        EXPECT_TRUE(std::isinf(f.pacer.SecondsToSleep())) << row.name << ": asleep until input";
        if (row.resumeStep < 0) continue;
        // One wake for the step after the input, one for the routine, one to settle after it.
        EXPECT_LE(f.wakes, 3) << row.name;
        EXPECT_LE(f.pacer.StepsRun(), 2 + 3) << row.name << ": the steps between were skipped";
        EXPECT_EQ(f.pacer.StepsRun() + f.pacer.StepsSkipped(), f.scene.GetClock().FrameCount())
            << row.name;
    }
}

TEST(FramePacer, InputAfterALongSleepFindsTheClocksAtItsOwnTime) {
    PacerFixture f;
    ASSERT_TRUE(std::isinf(f.pacer.SecondsToSleep()));
    // Thirty seconds asleep, then a key: the clocks catch up first, all of the time slept.
    EXPECT_EQ(f.pacer.CatchUp(30.0 + kFixedStep / 2), 1800);
    EXPECT_EQ(f.scene.GetClock().FrameCount(), 2u + 1800u);
    f.pacer.InputArrived();
    EXPECT_EQ(f.pacer.Advance(0.0), 0) << "half a step is left: the input's step is not due yet";
    EXPECT_NEAR(f.pacer.SecondsToSleep(), kFixedStep / 2, 1e-6);
    const int64_t run = f.pacer.StepsRun();
    EXPECT_EQ(f.pacer.Advance(kFixedStep / 2), 1);
    EXPECT_EQ(f.pacer.StepsRun(), run + 1) << "the step after the input runs in full";
}

TEST(FramePacer, AStallOfABusySceneRunsABoundedNumberOfStepsAndDropsTheRest) {
    PacerFixture f;
    int64_t never = -1;
    f.host.StartRoutine(ResumeAfter(engine::NextFrame(), &f.scene.GetClock(), &never));
    f.pacer.InputArrived();
    // Half a second of a display frame, as a dragged window or a slow display has it.
    EXPECT_EQ(f.pacer.Advance(0.5), engine::FixedStep::kMaxStepsPerFrame);
    EXPECT_EQ(f.scene.GetClock().FrameCount(), 2u + 6u);
}

TEST(FramePacer, AStepOfAnotherRunsEveryStepInFull) {
    SceneFixture f;
    int steps = 0;
    FramePacer pacer(f.scene, nullptr, [&] {
        ++steps;
        f.scene.Step();
    });
    pacer.Advance(kFixedStep);
    EXPECT_EQ(pacer.CatchUp(1.0), 0) << "a replay's steps are never skipped";
    pacer.Advance(0.0);
    EXPECT_EQ(steps, 1 + engine::FixedStep::kMaxStepsPerFrame);
    EXPECT_EQ(pacer.StepsSkipped(), 0);
    EXPECT_LE(pacer.SecondsToSleep(), kFixedStep) << "it wakes for the next step";
}

TEST(FramePacer, AWakeUpAskedForAFrameRunsThatStepInFull) {
    PacerFixture f;
    const uint64_t frame = f.scene.GetClock().FrameCount() + 20;
    f.scene.WakeAtFrame(frame);
    EXPECT_EQ(f.scene.StepsAtRest(), 19);
    f.Sleep(1);
    EXPECT_EQ(f.scene.GetClock().FrameCount(), frame);
    EXPECT_EQ(f.pacer.StepsRun(), 3) << "the first two steps and the one asked for";
}

TEST(HeadlessRunner, RunsTheStepsOfASceneAtRestAsSkippedOnes) {
    SceneFixture f;
    engine::HeadlessRunner runner(f.scene);
    runner.Frames(600);
    EXPECT_EQ(f.scene.GetClock().FrameCount(), 600u);
    EXPECT_EQ(runner.Pacer().StepsRun(), 1) << "the first, after the caller's changes";
    EXPECT_EQ(runner.Pacer().StepsSkipped(), 599);
}

}  // namespace
