#pragma once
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
    /// Runs frames until `seconds` more of real time have passed.
    void Seconds(double seconds) {
        const double end = scene_.GetClock().RealTime() + seconds - 1e-9;
        while (scene_.GetClock().RealTime() < end)
            scene_.Step(delta_);
    }
    double Delta() const { return delta_; }

  private:
    Scene& scene_;
    double delta_;
};

}  // namespace engine
