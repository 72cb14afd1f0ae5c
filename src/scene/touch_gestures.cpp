#include "scene/touch_gestures.hpp"

#include <cmath>

#include "engine/scene/scene.hpp"
#include "engine/scene/single_instance.hpp"
#include "playfield/control_game.hpp"
#include "scene/controls.hpp"

namespace {

// Canvas pixels a finger moves before the drag counts as sideways or down.
constexpr float kDecide = 24.0f;
// A flick: at least this far down, within this time from the touch.
constexpr float kFlickPixels = 80.0f;
constexpr double kFlickSeconds = 0.3;
// A tap: released within this time, never having moved past kDecide.
constexpr double kTapSeconds = 0.3;

// The scene's game while it takes the player's controls, else null.
ControlGame* Game(const engine::Scene& scene) {
    const GameControls* controls = scene.Find<GameControls>();
    if (controls == nullptr || !controls->Playing()) return nullptr;
    return scene.Find<ControlGame>();
}

}  // namespace

void TouchGestures::OnCreate() {
    engine::ClaimInstance(*this);
}

bool TouchGestures::OnBoard(engine::Vec2 at) const {
    return std::fabs(at.x - boardCentre.x) <= boardSize.x / 2.0f &&
           std::fabs(at.y - boardCentre.y) <= boardSize.y / 2.0f;
}

double TouchGestures::Now() const {
    return GetScene().GetClock().RealTime();
}

void TouchGestures::PointerDown(int pointer, engine::Vec2 at) {
    if (!enabled || touch || !OnBoard(at) || Game(GetScene()) == nullptr) return;
    touch = Touch{pointer, at, at.x, Now()};
}

void TouchGestures::PointerMove(int pointer, engine::Vec2 at) {
    if (!touch || touch->pointer != pointer) return;
    ControlGame* game = Game(GetScene());
    if (game == nullptr) return;
    const float dx = at.x - touch->start.x;
    const float dy = at.y - touch->start.y;
    if (touch->mode == Mode::Undecided) {
        if (std::fabs(dx) >= kDecide && std::fabs(dx) > std::fabs(dy)) {
            touch->mode = Mode::Sideways;
        } else if (dy >= kDecide && dy > std::fabs(dx)) {
            touch->mode = Mode::Down;
            touch->fast = true;
            game->IncreaseSpeed();
        }
    }
    if (touch->mode != Mode::Sideways) return;
    // One column for every cell width the finger has travelled since the last step.
    while (std::fabs(at.x - touch->anchorX) >= cellPixels) {
        const bool isLeft = at.x < touch->anchorX;
        game->MoveHorizontal(isLeft);
        game->StopHorizontal();
        touch->anchorX += isLeft ? -cellPixels : cellPixels;
    }
}

void TouchGestures::PointerUp(int pointer, engine::Vec2 at) {
    if (!touch || touch->pointer != pointer) return;
    PointerMove(pointer, at);
    const Touch ended = *touch;
    EndFast();
    touch.reset();
    ControlGame* game = Game(GetScene());
    if (game == nullptr) return;
    const double held = Now() - ended.startTime;
    const float dy = at.y - ended.start.y;
    if (ended.mode == Mode::Undecided && held <= kTapSeconds) {
        game->Rotate();
    } else if (ended.mode == Mode::Down && dy >= kFlickPixels && held <= kFlickSeconds) {
        game->HardDrop();
    }
}

void TouchGestures::PointerCancel(int pointer) {
    if (!touch || touch->pointer != pointer) return;
    EndFast();
    touch.reset();
}

void TouchGestures::EndFast() {
    if (!touch || !touch->fast) return;
    touch->fast = false;
    if (auto* game = GetScene().Find<ControlGame>()) game->DecreaseSpeed();
}
