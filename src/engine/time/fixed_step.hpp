#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace engine {

/// Game steps a second. Every front advances the game in these steps, so a game is a function
/// of its seed and of its inputs at numbered steps, on any display.
inline constexpr int64_t kStepsPerSecond = 60;
/// The length of one game step, seconds.
inline constexpr double kFixedStep = 1.0 / static_cast<double>(kStepsPerSecond);
/// A count of steps that no step reaches: what only input can end.
inline constexpr int64_t kNeverSteps = std::numeric_limits<int64_t>::max();

/// The whole number of steps nearest to `seconds` (a half rounds up); 0 for a time that is not
/// positive. A wait of 0.12 s is 7 steps (0.117 s), not 8.
inline int64_t StepsNearest(double seconds) {
    if (!(seconds > 0.0)) return 0;
    constexpr double kLongest = 1e12;  // steps: over 500 years, and far inside int64_t
    return std::llround(std::min(seconds * static_cast<double>(kStepsPerSecond), kLongest));
}

/// Seconds of `steps` steps.
inline double SecondsOf(int64_t steps) {
    return static_cast<double>(steps) / static_cast<double>(kStepsPerSecond);
}

/// Display time is counted in ticks, 3,600,000 a second: the step and the frames of every
/// common display rate (24, 30, 60, 75, 120, 144, 240 Hz) are whole numbers of ticks, so their
/// sums never drift by rounding.
inline constexpr int64_t kTicksPerSecond = 3'600'000;
inline constexpr int64_t kTicksPerStep = kTicksPerSecond / kStepsPerSecond;

/// The whole number of ticks nearest to `seconds`; 0 for a time that is not positive.
inline int64_t TicksNearest(double seconds) {
    if (!(seconds > 0.0)) return 0;
    constexpr double kLongest = 1e15;  // ticks: about nine years, and far inside int64_t
    return std::llround(std::min(seconds * static_cast<double>(kTicksPerSecond), kLongest));
}

/// Turns the time of display frames into whole fixed steps. A display faster than 60 Hz runs a
/// step on some frames and none on others; a slower one, or a stall, runs several, at most
/// kMaxStepsPerFrame: the time beyond them is dropped, so a stall (a dragged window, a
/// debugger) does not fast-forward the game.
class FixedStep {
public:
    /// A tenth of a second: a display of 10 Hz or more keeps the game's pace.
    static constexpr int kMaxStepsPerFrame = 6;

    /// Adds one display frame of `ticks` (nothing for a count that is not positive) and
    /// returns how many steps are due now.
    int Advance(int64_t ticks) {
        if (ticks > 0) pending_ += std::min(ticks, kMaxStepsPerFrame * kTicksPerStep);
        const auto due = std::min<int64_t>(pending_ / kTicksPerStep, kMaxStepsPerFrame);
        pending_ -= due * kTicksPerStep;
        return static_cast<int>(due);
    }
    /// The same for a frame of `seconds`.
    int Advance(double seconds) { return Advance(TicksNearest(seconds)); }

    /// Time gathered towards the next step, ticks.
    int64_t PendingTicks() const { return pending_; }

private:
    int64_t pending_ = 0;
};

}  // namespace engine
