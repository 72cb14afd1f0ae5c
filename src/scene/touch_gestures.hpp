#pragma once
#include <optional>

#include "engine/scene/component.hpp"
#include "engine/ui/input.hpp"

/// Touch gestures on the board, beside the on-screen buttons (when `enabled`): a drag left or
/// right moves the piece column by column under the finger, a tap turns it, a drag down makes
/// it fall fast until the finger lifts, and a quick flick down drops it. One finger at a time;
/// nothing acts outside play.
class TouchGestures : public engine::Component, public engine::GestureHandler {
public:
    bool enabled = false;
    // The board on the canvas, pixels.
    engine::Vec2 boardCentre{287.0f, 571.0f};
    engine::Vec2 boardSize{550.0f, 950.0f};
    float cellPixels = 50.0f;

    void OnCreate() override;

    void PointerDown(int pointer, engine::Vec2 at) override;
    void PointerMove(int pointer, engine::Vec2 at) override;
    void PointerUp(int pointer, engine::Vec2 at) override;
    void PointerCancel(int pointer) override;

private:
    enum class Mode { Undecided, Sideways, Down };
    struct Touch {
        int pointer = 0;
        engine::Vec2 start{};
        float anchorX = 0.0f;  ///< where the next column step is measured from
        double startTime = 0.0;
        Mode mode = Mode::Undecided;
        bool fast = false;  ///< the fast fall this drag started
    };
    bool OnBoard(engine::Vec2 at) const;
    double Now() const;
    void EndFast();

    std::optional<Touch> touch;
};
