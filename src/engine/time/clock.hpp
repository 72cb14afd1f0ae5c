#pragma once
#include <cstdint>

namespace engine {

enum class ClockKind { Game, Real };

/// Frame time: real time always advances; game time advances by the delta times the global
/// time scale, so it stands still at scale 0.
class Clock {
public:
    void Advance(double realDelta) {
        unscaledDelta_ = realDelta;
        delta_ = realDelta * timeScale_;
        realTime_ += realDelta;
        gameTime_ += delta_;
        ++frameCount_;
    }

    double Now(ClockKind kind) const { return kind == ClockKind::Game ? gameTime_ : realTime_; }
    double GameTime() const { return gameTime_; }
    double RealTime() const { return realTime_; }
    double DeltaTime() const { return delta_; }
    double UnscaledDeltaTime() const { return unscaledDelta_; }
    uint64_t FrameCount() const { return frameCount_; }

    float TimeScale() const { return timeScale_; }
    void SetTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }

private:
    double realTime_ = 0.0;
    double gameTime_ = 0.0;
    double delta_ = 0.0;
    double unscaledDelta_ = 0.0;
    uint64_t frameCount_ = 0;
    float timeScale_ = 1.0f;
};

}  // namespace engine
