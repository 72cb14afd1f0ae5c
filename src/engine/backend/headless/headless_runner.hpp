#pragma once
#include <cstdint>

#include "engine/render/frame_pacer.hpp"
#include "engine/time/fixed_step.hpp"

namespace engine {

class Scene;

/// Plays a display of a fixed frame period with no window: tests, the script driver,
/// benchmarks. Each display frame runs the fixed game steps that are due by then through the
/// frame pacer, as the window and the page do, and shows nothing; at the default period of
/// one step, every frame runs one step. Its real time is the simulated clock, never the wall
/// clock.
class HeadlessRunner {
public:
    explicit HeadlessRunner(Scene& scene, double framePeriod = kFixedStep)
        : pacer_(scene, nullptr), period_(framePeriod) {}

    /// Runs `count` display frames. What the caller did to the scene before counts as input.
    void Frames(int count) {
        pacer_.InputArrived();
        for (int i = 0; i < count; ++i)
            Frame();
    }
    /// One display frame; returns the steps it ran, in full or at rest. Input given before it
    /// is told with InputArrived.
    int64_t Frame() { return pacer_.Advance(period_); }
    /// Runs display frames until `seconds` more of display time have passed; nothing for a
    /// period that is not positive. What the caller did to the scene before counts as input.
    void Seconds(double seconds) {
        pacer_.InputArrived();
        for (int64_t i = FramesFor(seconds, period_); i > 0; --i)
            Frame();
    }
    /// Input reaches the scene before the next frame.
    void InputArrived() { pacer_.InputArrived(); }
    /// How many frames of `period` make `seconds`, counted in whole ticks; 0 when either is
    /// not positive.
    static int64_t FramesFor(double seconds, double period) {
        const int64_t frame = TicksNearest(period);
        if (frame <= 0) return 0;
        return (TicksNearest(seconds) + frame - 1) / frame;
    }
    double FramePeriod() const { return period_; }
    const FramePacer& Pacer() const { return pacer_; }

private:
    FramePacer pacer_;
    double period_;
};

}  // namespace engine
