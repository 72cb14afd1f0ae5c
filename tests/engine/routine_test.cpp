#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/headless/headless_runner.hpp"
#include "engine/time/routine.hpp"
#include "engine/time/routine_scheduler.hpp"
#include "engine_fixture.hpp"

namespace {

using engine::Clock;
using engine::Component;
using engine::GameObject;
using engine::Routine;
using engine::RoutineHandle;
using engine_test::Host;
using engine_test::SceneFixture;
using Log = std::vector<std::string>;

// Scene steps are of this length; waits of whole steps end in a known step.
constexpr double kStep = engine::kFixedStep;

// Game time stands still at time scale zero and while the scene is suspended, real time only while
// it is suspended. Wall time goes on through a suspension, and Frame waits for the next step
// whatever the clocks do.
enum class WaitKind { Game, Real, Wall, Frame };

engine::WaitAwaiter Wait(WaitKind kind, double seconds) {
    switch (kind) {
        case WaitKind::Game:
            return engine::WaitGameSeconds(seconds);
        case WaitKind::Real:
            return engine::WaitRealSeconds(seconds);
        case WaitKind::Wall:
            return engine::WaitWallSeconds(seconds);
        case WaitKind::Frame:
            // Leaves the switch for the return below, which ignores seconds.
            break;
    }
    return engine::NextFrame();
}

std::string At(const std::string& what, const Clock& clock) {
    return what + "@" + std::to_string(clock.FrameCount());
}

// Never ends by itself: it counts one per completed wait until it is stopped or freed with its
// host or scene.
Routine CountResumes(WaitKind kind, double seconds, int* count) {
    for (;;) {
        co_await Wait(kind, seconds);
        ++*count;
    }
}

// Leaves resumedAt untouched until the wait is over, so a caller can tell a wait that never ends
// by the value it put there.
Routine ResumeOnce(WaitKind kind, double seconds, const Clock* clock, int64_t* resumedAt) {
    co_await Wait(kind, seconds);
    *resumedAt = static_cast<int64_t>(clock->FrameCount());
}

Routine TwoSteps(Log* log) {
    log->push_back("first");
    co_await engine::NextFrame();
    log->push_back("second");
}

Routine NoWait(Log* log) {
    log->push_back("whole");
    co_return;
}

// Lets a routine reach its own handle. StartRoutine returns the handle only after the body has run
// to its first wait, so the body gets a pointer to this and reads the handle after that wait.
struct HostedRoutine {
    Component* host = nullptr;
    RoutineHandle handle;
};

Routine StopsItself(HostedRoutine* self, Log* log) {
    log->push_back("a");
    co_await engine::NextFrame();
    log->push_back("b");
    self->host->StopRoutine(self->handle);
    log->push_back("c: still runs to its next wait");
    co_await engine::NextFrame();
    log->push_back("d: never");
}

// The name is taken by value so that the routine's frame owns it; a reference to the caller's
// temporary would dangle after the first wait.
Routine Named(std::string name, double seconds, const Clock* clock, Log* log) {
    co_await engine::WaitGameSeconds(seconds);
    log->push_back(At(name, *clock));
    co_await engine::NextFrame();
    log->push_back(At(name, *clock));
}

Routine Inner(int index, const Clock* clock, Log* log) {
    log->push_back(At("inner" + std::to_string(index) + " start", *clock));
    co_await engine::NextFrame();
    log->push_back(At("inner" + std::to_string(index) + " resumed", *clock));
}

// Starts enough inner routines that the scheduler's storage grows while it is resuming.
Routine Outer(Component* host, int inners, const Clock* clock, Log* log) {
    // Puts the starts below into a resume pass of the scheduler and not into the call that started
    // this routine.
    co_await engine::NextFrame();
    log->push_back(At("outer", *clock));
    for (int i = 0; i < inners; ++i)
        host->StartRoutine(Inner(i, clock, log));
    log->push_back(At("outer after starts", *clock));
}

/// Counts its live copies, to show that a stopped routine's frame releases what it holds.
struct Counted {
    int* alive;
    explicit Counted(int* counter) : alive(counter) { ++*alive; }
    // Declaring this leaves no implicit move, so passing the argument on into the routine's frame
    // is counted here too. Once the temporary is gone, one live copy per routine remains.
    Counted(const Counted& other) : alive(other.alive) { ++*alive; }
    Counted& operator=(const Counted&) = delete;
    ~Counted() { --*alive; }
};

// Taking held by value places it in the coroutine frame, where it lives until the frame is
// destroyed, even though the loop never ends.
Routine HoldsCounted(Counted held, int* resumes) {
    for (;;) {
        co_await engine::WaitGameSeconds(kStep);
        ++*resumes;
        (void)held;
    }
}

// Each wait begins in the frame in which the one before it ended, so a wait that ran a frame too
// long would add up over the count.
Routine ManyWaits(int count, double seconds, bool* done) {
    for (int i = 0; i < count; ++i)
        co_await engine::WaitRealSeconds(seconds);
    *done = true;
}

struct RoutineFixture : SceneFixture {
    // The base class is built first, so scene is ready when these members use it.
    GameObject& hostObject = scene.CreateObject("host");
    Host& host = hostObject.AddComponent<Host>();
    const Clock& clock = scene.GetClock();
};

TEST(Routines, StartingRunsTheBodyAtOnceUpToItsFirstWait) {
    RoutineFixture f;
    const RoutineHandle handle = f.host.StartRoutine(TwoSteps(&f.log));
    EXPECT_EQ(f.log, (Log{"first"}));
    EXPECT_TRUE(f.scene.Routines().IsRunning(handle));
    f.scene.Step();
    // The check above only looked at the log, so "first" is still in it. TakeLog also empties it,
    // which is why the next check sees "whole" alone.
    EXPECT_EQ(f.TakeLog(), (Log{"first", "second"}));
    EXPECT_FALSE(f.scene.Routines().IsRunning(handle));

    // The body has no wait and finishes inside StartRoutine, so there is nothing left to refer to
    // and the handle tests as false.
    EXPECT_FALSE(f.host.StartRoutine(NoWait(&f.log))) << "a routine that ended has no handle";
    EXPECT_EQ(f.TakeLog(), (Log{"whole"}));

    f.hostObject.SetActive(false);
    EXPECT_FALSE(f.host.StartRoutine(TwoSteps(&f.log)));
    EXPECT_TRUE(f.log.empty()) << "an inactive host runs nothing";
}

TEST(Routines, GameTimeWaitsFreezeAtScaleZeroRealTimeAndFramesGoOn) {
    RoutineFixture f;
    int game = 0;
    int real = 0;
    int frames = 0;
    f.host.StartRoutine(CountResumes(WaitKind::Game, kStep, &game));
    f.host.StartRoutine(CountResumes(WaitKind::Real, kStep, &real));
    f.host.StartRoutine(CountResumes(WaitKind::Frame, 0.0, &frames));
    // Set after the routines have started: each already waits for a single step, which real time
    // reaches in each of the ten steps and frozen game time never does.
    f.scene.SetTimeScale(0.0f);
    for (int i = 0; i < 10; ++i)
        f.scene.Step();
    EXPECT_EQ(game, 0);
    EXPECT_EQ(real, 10);
    EXPECT_EQ(frames, 10);
    EXPECT_EQ(f.clock.GameTime(), 0.0);

    f.scene.SetTimeScale(1.0f);
    // The game wait was still a full step short, so one step at normal scale ends it exactly once;
    // the ten frozen steps are not made up for.
    f.scene.Step();
    EXPECT_EQ(game, 1);
}

TEST(Routines, ASuspendedSceneHoldsGameAndRealTimeWhileWallTimeAndFramesGoOn) {
    RoutineFixture f;
    int game = 0;
    int real = 0;
    int wall = 0;
    int frames = 0;
    f.host.StartRoutine(CountResumes(WaitKind::Game, kStep, &game));
    f.host.StartRoutine(CountResumes(WaitKind::Real, kStep, &real));
    f.host.StartRoutine(CountResumes(WaitKind::Wall, kStep, &wall));
    f.host.StartRoutine(CountResumes(WaitKind::Frame, 0.0, &frames));
    f.scene.SetSuspended(true);
    for (int i = 0; i < 10; ++i)
        f.scene.Step();
    EXPECT_EQ(game, 0);
    EXPECT_EQ(real, 0);
    EXPECT_EQ(wall, 10);
    EXPECT_EQ(frames, 10);
    EXPECT_EQ(f.clock.DeltaTime(), 0.0);

    f.scene.SetSuspended(false);
    // The ten suspended steps count for neither clock, so each wait needs this one step and
    // resumes once, not eleven times.
    f.scene.Step();
    EXPECT_EQ(game, 1) << "both resume where they stood";
    EXPECT_EQ(real, 1);
}

struct BoundaryCase {
    const char* name;
    float scale;
    bool suspended;
    WaitKind kind;
    double seconds;
    int frame;  ///< frames after the start in which the routine resumes; -1 for never
};

// A wait lasts the whole steps nearest to its seconds: each case just under and just over a
// half step, so that a wait rounded up, or ending a frame early or late, shows in its row.
TEST(Routines, EachWaitEndsInTheStepNearestItsEnd) {
    constexpr double kTiny = 1e-4;
    const BoundaryCase cases[] = {
        {"next frame", 1.0f, false, WaitKind::Frame, 0.0, 1},
        {"next frame at scale 0", 0.0f, false, WaitKind::Frame, 0.0, 1},
        {"zero game wait lasts a frame", 1.0f, false, WaitKind::Game, 0.0, 1},
        {"zero game wait at scale 0 too", 0.0f, false, WaitKind::Game, 0.0, 1},
        {"game, a third of a step lasts a frame", 1.0f, false, WaitKind::Game, kStep / 3, 1},
        {"game, exactly six steps", 1.0f, false, WaitKind::Game, 0.1, 6},
        {"game, just under a step and a half", 1.0f, false, WaitKind::Game, 0.025 - kTiny, 1},
        {"game, a step and a half rounds up", 1.0f, false, WaitKind::Game, 0.025, 2},
        {"game, 0.12 s is 7 steps, not 8", 1.0f, false, WaitKind::Game, 0.12, 7},
        {"game, just over five and a half", 1.0f, false, WaitKind::Game, 5.5 * kStep + kTiny, 6},
        {"game frozen at scale 0", 0.0f, false, WaitKind::Game, 0.1, -1},
        {"game held while suspended", 1.0f, true, WaitKind::Game, 0.1, -1},
        {"real at scale 0", 0.0f, false, WaitKind::Real, 0.1, 6},
        {"real at scale 0, just over a half", 0.0f, false, WaitKind::Real, 0.025 + kTiny, 2},
        {"real held while suspended", 1.0f, true, WaitKind::Real, 0.1, -1},
        {"wall while suspended", 1.0f, true, WaitKind::Wall, 0.1, 6},
        {"float duration 0.1f", 1.0f, false, WaitKind::Real, static_cast<double>(0.1f), 6},
        {"float duration 4.3f", 1.0f, false, WaitKind::Game, static_cast<double>(4.3f), 258},
    };
    constexpr int kFramesBefore = 3;
    for (const BoundaryCase& row : cases) {
        Clock clock;
        clock.SetTimeScale(row.scale);
        clock.SetSuspended(row.suspended);
        clock.Advance(kFramesBefore);
        engine::RoutineScheduler routines;
        int64_t resumedAt = -1;
        routines.Start(ResumeOnce(row.kind, row.seconds, &clock, &resumedAt), nullptr, clock);
        for (int i = 0; i < 400 && resumedAt < 0; ++i) {
            clock.Advance();
            routines.ResumeDue(clock);
        }
        const int64_t frame = resumedAt < 0 ? -1 : resumedAt - kFramesBefore;
        EXPECT_EQ(frame, row.frame) << row.name;
    }
}

TEST(Routines, ARoutineThatStopsItselfRunsOnToItsNextWaitThenEnds) {
    RoutineFixture f;
    HostedRoutine self{&f.host, {}};
    self.handle = f.host.StartRoutine(StopsItself(&self, &f.log));
    // The first step logs b and c. The others would log d if the stopped routine were resumed once
    // more.
    for (int i = 0; i < 4; ++i)
        f.scene.Step();
    EXPECT_EQ(f.log, (Log{"a", "b", "c: still runs to its next wait"}));
    EXPECT_FALSE(f.scene.Routines().IsRunning(self.handle));
}

TEST(Routines, DeactivatingTheHostStopsItsRoutinesForGood) {
    for (const bool viaParent : {false, true}) {
        SCOPED_TRACE(viaParent ? "parent deactivated" : "host object deactivated");
        SceneFixture f;
        GameObject& parent = f.scene.CreateObject("parent");
        GameObject& hostObject = f.scene.CreateObject("host", &parent);
        Host& host = hostObject.AddComponent<Host>();
        Host& bystander = f.scene.CreateObject("bystander").AddComponent<Host>();
        int stopped = 0;
        int running = 0;
        const RoutineHandle handle =
            host.StartRoutine(CountResumes(WaitKind::Game, 5 * kStep, &stopped));
        bystander.StartRoutine(CountResumes(WaitKind::Game, 5 * kStep, &running));
        f.scene.Step();
        f.scene.Step();

        GameObject& switched = viaParent ? parent : hostObject;
        // Two of the five steps have passed, so the wait is under way. Switching the object on
        // again two lines below must not bring the routine back.
        switched.SetActive(false);
        f.scene.Step();
        switched.SetActive(true);
        for (int i = 0; i < 20; ++i)
            f.scene.Step();

        EXPECT_EQ(stopped, 0);
        EXPECT_FALSE(f.scene.Routines().IsRunning(handle));
        // The bystander lives through 2 + 1 + 20 = 23 steps and resumes after 5, 10, 15 and 20 of
        // them, which shows that only the switched host's routines were stopped.
        EXPECT_EQ(running, 4);
    }
}

TEST(Routines, DueRoutinesResumeInTheOrderTheyWereStarted) {
    RoutineFixture f;
    // All three become due in frame 5 although they were started in different frames.
    f.host.StartRoutine(Named("A", 5 * kStep, &f.clock, &f.log));
    f.scene.Step();
    f.scene.Step();
    f.host.StartRoutine(Named("B", 3 * kStep, &f.clock, &f.log));
    f.scene.Step();
    f.scene.Step();
    // A starts in frame 0 and waits 5 steps, B in frame 2 and waits 3, C in frame 4 with no time
    // to wait, which still takes one frame. All meet in frame 5, and the starting order holds
    // again in frame 6.
    f.host.StartRoutine(Named("C", 0.0, &f.clock, &f.log));
    for (int i = 0; i < 3; ++i)
        f.scene.Step();
    EXPECT_EQ(f.log, (Log{"A@5", "B@5", "C@5", "A@6", "B@6", "C@6"}));
}

TEST(Routines, StoppingByAStaleHandleIsHarmless) {
    RoutineFixture f;
    int counted = 0;
    const RoutineHandle finished = f.host.StartRoutine(TwoSteps(&f.log));
    const RoutineHandle stopped = f.host.StartRoutine(TwoSteps(&f.log));
    const RoutineHandle running = f.host.StartRoutine(CountResumes(WaitKind::Frame, 0, &counted));
    f.host.StopRoutine(stopped);
    f.scene.Step();

    // A routine that ran to its end, one that was stopped, the same one again, an empty handle and
    // one made up by hand. None of them may hit the running routine, which counts 2 after two
    // steps and is the only one left.
    for (const RoutineHandle stale :
         {finished, stopped, stopped, RoutineHandle{}, RoutineHandle{999}})
        f.host.StopRoutine(stale);
    f.scene.Step();
    EXPECT_EQ(counted, 2);
    EXPECT_TRUE(f.scene.Routines().IsRunning(running));
    EXPECT_EQ(f.scene.Routines().Count(), 1u);
}

TEST(Routines, DestroyingTheHostFreesWhatItsRoutinesCaptured) {
    int alive = 0;
    int resumes = 0;
    {
        RoutineFixture f;
        f.host.StartRoutine(HoldsCounted(Counted(&alive), &resumes));
        f.host.StartRoutine(HoldsCounted(Counted(&alive), &resumes));
        EXPECT_EQ(alive, 2);
        f.scene.Step();
        EXPECT_EQ(resumes, 2);

        // Destroying the object has to destroy the suspended coroutine frames, and with them the
        // Counted copies they hold, before the call returns.
        f.hostObject.Destroy();
        EXPECT_EQ(alive, 0) << "freed when the host goes, not at the end of the frame";
        f.scene.Step();
        EXPECT_EQ(resumes, 2);

        // A routine still waiting when the scene goes is freed with it.
        Host& other = f.scene.CreateObject("other").AddComponent<Host>();
        other.StartRoutine(HoldsCounted(Counted(&alive), &resumes));
        EXPECT_EQ(alive, 1);
    }
    EXPECT_EQ(alive, 0);
}

TEST(Routines, ARoutineStartedFromARoutineRunsAtOnceAndResumesNextFrame) {
    RoutineFixture f;
    constexpr int kInners = 40;
    f.host.StartRoutine(Outer(&f.host, kInners, &f.clock, &f.log));
    // In frame 1 the outer routine starts all the inner ones, and each runs to its wait inside
    // StartRoutine. They resume in frame 2, not later in the same pass; the third step shows that
    // nothing runs twice.
    f.scene.Step();
    f.scene.Step();
    f.scene.Step();

    Log expected = {"outer@1"};
    for (int i = 0; i < kInners; ++i)
        expected.push_back("inner" + std::to_string(i) + " start@1");
    expected.push_back("outer after starts@1");
    for (int i = 0; i < kInners; ++i)
        expected.push_back("inner" + std::to_string(i) + " resumed@2");
    EXPECT_EQ(f.log, expected);
}

TEST(Routines, FiftyTwoTenthsOfARealSecondAtSixtyFramesTakeThreeHundredTwelveFrames) {
    RoutineFixture f;
    engine::HeadlessRunner runner(f.scene);
    bool done = false;
    f.host.StartRoutine(ManyWaits(52, 0.1, &done));
    int frames = 0;
    while (!done && frames < 1000) {
        runner.Frames(1);
        ++frames;
    }
    // 0.1 seconds at 60 frames are 6 frames, and 52 * 6 = 312. If each wait ended one frame late,
    // it would take 52 frames more, 364 in all.
    EXPECT_EQ(frames, 312);
    EXPECT_NEAR(f.clock.RealTime(), 5.2, 1e-9);
}

}  // namespace
