#pragma once
#include <cmath>

#include "engine/scene/scene.hpp"
#include "engine/time/fixed_step.hpp"

namespace engine {

/// Plays a display of a fixed frame period with no window: tests, the script driver,
/// benchmarks. Each display frame runs the fixed game steps that are due by then, as the
/// desktop loop does; at the default period of one step, every frame runs one step. Its
/// real time is the simulated clock, never the wall clock.
class HeadlessRunner {
public:
    explicit HeadlessRunner(Scene& scene, double framePeriod = kFixedStep)
        : scene_(scene), period_(framePeriod) {}

    /// Runs `count` display frames.
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            Frame();
    }
    /// One display frame; returns the steps it ran.
    int Frame() {
        const int due = steps_.Advance(period_);
        for (int i = 0; i < due; ++i)
            scene_.Step();
        return due;
    }
    /// Runs display frames until `seconds` more of display time have passed; nothing for a
    /// period that is not positive.
    void Seconds(double seconds) {
        const double frames = FramesFor(seconds, period_);
        for (double i = 0.0; i < frames; i += 1.0)
            Frame();
    }
    /// How many frames of `period` make `seconds`; 0 when either is not positive. Counted in
    /// frames: a long sum of frame times drifts by rounding.
    static double FramesFor(double seconds, double period) {
        if (!(period > 0.0) || !(seconds > 0.0)) return 0.0;
        return std::ceil((seconds - kTolerance) / period);
    }
    double FramePeriod() const { return period_; }

private:
    static constexpr double kTolerance = 1e-6;  ///< seconds; a script's "0.3" is not 0.3 exactly
    Scene& scene_;
    double period_;
    FixedStep steps_;
};

}  // namespace engine
