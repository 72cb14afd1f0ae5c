#pragma once
#include <cmath>

#include "engine/scene/scene.hpp"

namespace engine {

/// Steps a scene with a fixed delta and no window: tests, the script driver, benchmarks.
/// Its real time is the simulated clock, never the wall clock.
class HeadlessRunner {
public:
    explicit HeadlessRunner(Scene& scene, double delta = 1.0 / 60.0)
        : scene_(scene), delta_(delta) {}

    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            scene_.Step(delta_);
    }
    /// Runs frames until `seconds` more of real time have passed; nothing for a delta that is
    /// not positive. Counted in frames: after a long run the clock's sum has drifted by rounding.
    void Seconds(double seconds) {
        const double frames = FramesFor(seconds, delta_);
        for (double i = 0.0; i < frames; i += 1.0)
            scene_.Step(delta_);
    }
    /// How many frames of `delta` make `seconds`; 0 when either is not positive.
    static double FramesFor(double seconds, double delta) {
        if (!(delta > 0.0) || !(seconds > 0.0)) return 0.0;
        return std::ceil((seconds - kTolerance) / delta);
    }
    double Delta() const { return delta_; }

private:
    static constexpr double kTolerance = 1e-6;  ///< seconds; a script's "0.3" is not 0.3 exactly
    Scene& scene_;
    double delta_;
};

}  // namespace engine
