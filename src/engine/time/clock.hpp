#pragma once
#include <cstdint>

#include "engine/time/fixed_step.hpp"

namespace engine {

enum class ClockKind { Game, Real, Wall };

/// Frame time, counted in whole steps. Wall time is every step: it always advances. Real time
/// is the time the scene is on screen: it stands still while the scene is suspended (a
/// full-screen advertisement covers it). Game time is real time while the global time scale
/// runs: it stands still at scale 0 and while suspended.
class Clock {
public:
    /// Moves the clocks on by `steps` steps: one for a step of the scene, several for the
    /// steps of a scene at rest, which change neither the time scale nor the suspension.
    void Advance(int64_t steps = 1) {
        if (steps <= 0) return;
        realStepped_ = !suspended_;
        gameStepped_ = realStepped_ && running_;
        wall_ += steps;
        if (realStepped_) real_ += steps;
        if (gameStepped_) game_ += steps;
    }

    /// Steps counted on `kind` so far.
    int64_t Steps(ClockKind kind) const {
        switch (kind) {
            case ClockKind::Game:
                return game_;
            case ClockKind::Real:
                return real_;
            case ClockKind::Wall:
                break;
        }
        return wall_;
    }
    /// Whether `kind` stands still in the steps to come.
    bool StandsStill(ClockKind kind) const {
        if (kind == ClockKind::Wall) return false;
        return suspended_ || (kind == ClockKind::Game && !running_);
    }
    double GameTime() const { return SecondsOf(game_); }
    double RealTime() const { return SecondsOf(real_); }
    double WallTime() const { return SecondsOf(wall_); }
    /// Game seconds the last step moved: one step's, or 0 while game time stood still.
    double DeltaTime() const { return gameStepped_ ? kFixedStep : 0.0; }
    /// Real seconds the last step moved.
    double UnscaledDeltaTime() const { return realStepped_ ? kFixedStep : 0.0; }
    /// Steps run so far, at rest or not: the number of the last one.
    uint64_t FrameCount() const { return static_cast<uint64_t>(wall_); }

    /// The freeze switch: game time runs at a positive scale (shown as 1) and stands still at
    /// 0. It counts whole steps, so it has no pace in between.
    float TimeScale() const { return running_ ? 1.0f : 0.0f; }
    void SetTimeScale(float scale) { running_ = scale > 0.0f; }

    /// From the next frame on, game and real time stand still (true) or advance again.
    void SetSuspended(bool suspended) { suspended_ = suspended; }
    bool Suspended() const { return suspended_; }

private:
    int64_t wall_ = 0;
    int64_t real_ = 0;
    int64_t game_ = 0;
    bool realStepped_ = false;
    bool gameStepped_ = false;
    bool running_ = true;
    bool suspended_ = false;
};

}  // namespace engine
