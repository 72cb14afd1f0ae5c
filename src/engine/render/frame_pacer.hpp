#pragma once
#include <functional>
#include <vector>

#include "engine/render/draw_list.hpp"
#include "engine/time/fixed_step.hpp"

namespace engine {

class Camera;
class Scene;

/// How a window advances and draws the scene. It runs the fixed steps that real time makes
/// due, only moving the clocks through the steps of a scene at rest, and asks for a present
/// only when the draw list differs from the one on screen or the window lost its pixels.
/// Between its calls the window may sleep SecondsToSleep(), or until input.
class FramePacer {
public:
    /// `step`, when set, runs each step in place of the scene's own: a replay or the computer
    /// player gives its input before each step there, so every step runs it, none skipped.
    FramePacer(Scene& scene, const Camera& camera, std::function<void()> step = {})
        : scene_(scene), camera_(camera), step_(std::move(step)) {}

    /// Input reached the scene between steps: the next step runs in full.
    void InputArrived();
    /// The window lost what it showed (exposed, resized, restored): present again.
    void RepaintNeeded() { repaint_ = true; }

    /// Runs the steps due after `elapsed` more seconds of real time; true when there is a
    /// frame to present (Items()).
    bool Advance(double elapsed);
    const std::vector<DrawItem>& Items() const { return items_; }
    /// Whether the window must paint all of Items() (it lost its pixels), not only changes.
    bool WholeFrameNeeded() const { return repaint_; }
    /// Items() are on screen now.
    void Presented();

    /// Seconds until the next step that has work is due: 0 while a present is waiting,
    /// infinity when only input can bring work.
    double SecondsToSleep() const;
    /// Steps run in full and steps skipped, since the start.
    long StepsRun() const { return stepsRun_; }
    long StepsSkipped() const { return stepsSkipped_; }

private:
    void StepOnce();

    Scene& scene_;
    const Camera& camera_;
    std::function<void()> step_;
    FixedStep steps_;
    std::vector<DrawItem> items_;
    std::vector<DrawItem> shown_;
    bool repaint_ = true;   // nothing is on screen yet
    bool drawn_ = false;    // items_ is stale until a step ran
    bool changed_ = false;  // items_ differ from shown_
    long stepsRun_ = 0;
    long stepsSkipped_ = 0;
};

}  // namespace engine
