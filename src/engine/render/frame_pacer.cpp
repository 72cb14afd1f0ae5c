#include "engine/render/frame_pacer.hpp"

#include <algorithm>
#include <limits>
#include <utility>

#include "engine/scene/scene.hpp"

namespace engine {

void FramePacer::InputArrived() {
    scene_.Wake();
    // The input may change what is drawn before any step runs.
    drawn_ = false;
}

void FramePacer::Skip(int64_t steps) {
    scene_.SkipSteps(steps);
    stepsSkipped_ += steps;
}

void FramePacer::StepOnce() {
    if (!step_ && scene_.AtRest()) return Skip(1);
    if (step_) {
        step_();
    } else {
        scene_.Step();
    }
    ++stepsRun_;
    drawn_ = false;
}

int64_t FramePacer::CatchUp(double slept) {
    unspent_ += TicksNearest(slept);
    if (step_) return 0;
    // A scene at rest was slept through on purpose: its steps all count, and move only its
    // clocks. The rest goes through the accumulator, which drops what a stall adds.
    const int64_t skip = std::min(unspent_ / kTicksPerStep, scene_.StepsAtRest());
    if (skip > 0) Skip(skip);
    unspent_ -= skip * kTicksPerStep;
    return skip;
}

int64_t FramePacer::Advance(double elapsed) {
    const int due = steps_.Advance(std::exchange(unspent_, 0) + TicksNearest(elapsed));
    for (int i = 0; i < due; ++i)
        StepOnce();
    return due;
}

bool FramePacer::FrameReady() {
    if (camera_ == nullptr) return false;
    if (!drawn_) {
        items_ = BuildDrawList(scene_, *camera_);
        drawn_ = true;
        changed_ = items_ != shown_;
    }
    return repaint_ || changed_;
}

void FramePacer::Presented() {
    shown_ = items_;
    repaint_ = false;
    changed_ = false;
}

double FramePacer::SecondsToSleep() const {
    if (camera_ != nullptr && (repaint_ || changed_ || !drawn_)) return 0.0;
    // The first step with work, 1 for the next; every step has work when another runs them.
    const int64_t rest = step_ ? 0 : scene_.StepsAtRest();
    if (rest == kNeverSteps) return std::numeric_limits<double>::infinity();
    const int64_t ticks = (rest + 1) * kTicksPerStep - steps_.PendingTicks() - unspent_;
    return static_cast<double>(std::max<int64_t>(ticks, 0)) / static_cast<double>(kTicksPerSecond);
}

}  // namespace engine
