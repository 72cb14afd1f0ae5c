#pragma once
#include <algorithm>

namespace engine {

/// The length of one game step, seconds. Every front advances the game in these steps, so a
/// game is a function of its seed and of its inputs at numbered steps, on any display.
inline constexpr double kFixedStep = 1.0 / 60.0;

/// Turns the real time of display frames into whole fixed steps. A display faster than 60 Hz
/// runs a step on some frames and none on others; a slower one, or a stall, runs several,
/// at most kMaxStepsPerFrame: the time beyond them is dropped, so a stall (a dragged window,
/// a debugger) does not fast-forward the game.
class FixedStep {
public:
    /// A tenth of a second: a display of 10 Hz or more keeps the game's pace.
    static constexpr int kMaxStepsPerFrame = 6;

    /// Adds one display frame of `seconds` (nothing for a time that is not positive) and
    /// returns how many steps are due now.
    int Advance(double seconds) {
        if (seconds > 0.0) pending_ += std::min(seconds, kMaxStepsPerFrame * kFixedStep);
        int due = 0;
        // The tolerance keeps frame times that add up to a step (144 frames of 1/144 s make
        // 60 steps) from running it one frame late by rounding.
        while (due < kMaxStepsPerFrame && pending_ + kTolerance >= kFixedStep) {
            pending_ -= kFixedStep;
            ++due;
        }
        return due;
    }

    /// Real time gathered towards the next step, seconds.
    double Pending() const { return pending_; }

private:
    static constexpr double kTolerance = 1e-9;
    double pending_ = 0.0;
};

}  // namespace engine
