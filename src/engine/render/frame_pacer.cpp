#include "engine/render/frame_pacer.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/scene/scene.hpp"

namespace engine {

void FramePacer::InputArrived() {
    scene_.Wake();
}

void FramePacer::StepOnce() {
    if (step_) {
        step_();
        ++stepsRun_;
        drawn_ = false;
        return;
    }
    if (scene_.AtRest()) {
        scene_.SkipStep();
        ++stepsSkipped_;
        return;
    }
    scene_.Step();
    ++stepsRun_;
    drawn_ = false;
}

bool FramePacer::Advance(double elapsed) {
    // A scene at rest was slept through on purpose: its steps are all due, and move only its
    // clocks. The rest goes through the accumulator, which drops what a stall adds.
    while (!step_ && elapsed >= kFixedStep && scene_.AtRest()) {
        // The steps that end before any wait can: skipped without asking again each time.
        const double whole = std::floor(elapsed / kFixedStep);
        const double busy = scene_.SecondsUntilBusy();
        const double clear = std::isinf(busy) ? whole : std::floor(busy / kFixedStep) - 1.0;
        const auto skip = static_cast<long>(std::clamp(clear, 1.0, whole));
        for (long i = 0; i < skip; ++i)
            scene_.SkipStep();
        stepsSkipped_ += skip;
        elapsed -= static_cast<double>(skip) * kFixedStep;
    }
    for (int due = steps_.Advance(elapsed); due > 0; --due)
        StepOnce();
    if (!drawn_) {
        items_ = BuildDrawList(scene_, camera_);
        drawn_ = true;
        changed_ = items_ != shown_;
        // What updates changed on screen they may still react to: one more full step.
        if (changed_) scene_.Wake();
    }
    return repaint_ || changed_;
}

void FramePacer::Presented() {
    shown_ = items_;
    repaint_ = false;
    changed_ = false;
}

double FramePacer::SecondsToSleep() const {
    if (repaint_ || changed_) return 0.0;
    const double busy = step_ ? 0.0 : scene_.SecondsUntilBusy();
    if (std::isinf(busy)) return std::numeric_limits<double>::infinity();
    // The first step whose clock reaches the work, and the real time until it is due.
    const double steps = std::max(1.0, std::ceil(busy / kFixedStep - 1e-6));
    return std::max(steps * kFixedStep - steps_.Pending(), 0.0);
}

}  // namespace engine
