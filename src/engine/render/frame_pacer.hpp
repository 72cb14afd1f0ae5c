#pragma once
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "engine/render/draw_list.hpp"
#include "engine/time/fixed_step.hpp"

namespace engine {

class Camera;
class Scene;

/// How every front advances and shows the scene: the window, the page and the headless
/// runner. It turns the real time a front reports into whole fixed steps and runs those that
/// are due, moving only the clocks through the steps of a scene at rest; for a front that shows
/// the scene it asks for a present only when the draw list differs from the one on screen or
/// the front lost its pixels. Between its calls the front may sleep SecondsToSleep(), or until
/// input: a front supplies only how it waits and how it presents.
class FramePacer {
public:
    /// `camera` is what the front shows; null for a front that shows nothing (headless).
    /// `step`, when set, runs each step in place of the scene's own: a replay or the computer
    /// player gives its input before each step there, so every step runs it, none skipped.
    FramePacer(Scene& scene, const Camera* camera, std::function<void()> step = {})
        : scene_(scene), camera_(camera), step_(std::move(step)) {}

    /// For a front that slept as long as SecondsToSleep() allowed (or until input): moves the
    /// clocks through all the steps of the `slept` seconds that the scene spends at rest, so
    /// that input given now finds them at its own time. The time left waits for Advance.
    /// Returns the steps it skipped.
    int64_t CatchUp(double slept);
    /// Input is about to reach the scene between steps: the next step runs in full, and
    /// FrameReady looks at the scene again, so that a front may show the input's effect at once.
    void InputArrived();
    /// The front lost what it showed (exposed, resized, restored): present again.
    void RepaintNeeded() { repaint_ = true; }

    /// Runs the steps due after `elapsed` more seconds of display time (and what CatchUp
    /// left), at most FixedStep::kMaxStepsPerFrame: a stall does not fast-forward the game.
    /// Returns how many ran, in full or at rest.
    int64_t Advance(double elapsed);
    /// Whether there is a frame to present (Items()): the draw list changed since the last
    /// present, or the front lost its pixels. Always false for a front that shows nothing.
    bool FrameReady();
    const std::vector<DrawItem>& Items() const { return items_; }
    /// Whether the front must paint all of Items() (it lost its pixels), not only changes.
    bool WholeFrameNeeded() const { return repaint_; }
    /// Items() are on screen now.
    void Presented();

    /// Seconds of real time until the next step that has work is due: 0 while a frame waits
    /// to be presented, infinity when only input can bring work.
    double SecondsToSleep() const;
    /// Steps run in full and steps skipped at rest, since the start.
    int64_t StepsRun() const { return stepsRun_; }
    int64_t StepsSkipped() const { return stepsSkipped_; }

private:
    void StepOnce();
    void Skip(int64_t steps);

    Scene& scene_;
    const Camera* camera_;
    std::function<void()> step_;
    FixedStep steps_;
    int64_t unspent_ = 0;  // ticks given to CatchUp and not yet to the accumulator
    std::vector<DrawItem> items_;
    std::vector<DrawItem> shown_;
    bool repaint_ = true;   // nothing is on screen yet
    bool drawn_ = false;    // items_ is stale until FrameReady builds it after a step
    bool changed_ = false;  // items_ differ from shown_
    int64_t stepsRun_ = 0;
    int64_t stepsSkipped_ = 0;
};

}  // namespace engine
