#pragma once
#include <cstdint>

namespace engine {

enum class ClockKind { Game, Real, Wall };

/// Frame time. Wall time always advances. Real time is the time the scene is on screen: it
/// stands still while the scene is suspended (a full-screen advertisement covers it). Game
/// time advances by the real delta times the global time scale, so it stands still at scale 0
/// and while suspended.
class Clock {
public:
    void Advance(double realDelta) {
        wallTime_ += realDelta;
        unscaledDelta_ = suspended_ ? 0.0 : realDelta;
        delta_ = unscaledDelta_ * timeScale_;
        realTime_ += unscaledDelta_;
        gameTime_ += delta_;
        ++frameCount_;
    }

    double Now(ClockKind kind) const {
        switch (kind) {
            case ClockKind::Game:
                return gameTime_;
            case ClockKind::Real:
                return realTime_;
            case ClockKind::Wall:
                break;
        }
        return wallTime_;
    }
    double GameTime() const { return gameTime_; }
    double RealTime() const { return realTime_; }
    double WallTime() const { return wallTime_; }
    double DeltaTime() const { return delta_; }
    double UnscaledDeltaTime() const { return unscaledDelta_; }
    uint64_t FrameCount() const { return frameCount_; }

    float TimeScale() const { return timeScale_; }
    void SetTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }

    /// From the next frame on, game and real time stand still (true) or advance again.
    void SetSuspended(bool suspended) { suspended_ = suspended; }
    bool Suspended() const { return suspended_; }

private:
    double wallTime_ = 0.0;
    double realTime_ = 0.0;
    double gameTime_ = 0.0;
    double delta_ = 0.0;
    double unscaledDelta_ = 0.0;
    uint64_t frameCount_ = 0;
    float timeScale_ = 1.0f;
    bool suspended_ = false;
};

}  // namespace engine
