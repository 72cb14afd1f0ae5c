#include "scene/touch_gestures.hpp"

#include <cmath>

#include "engine/scene/scene.hpp"
#include "engine/scene/single_instance.hpp"
#include "scene/controls.hpp"

namespace {

// Canvas pixels a finger moves before the drag counts as sideways or down.
constexpr float kDecide = 24.0f;
// A flick: at least this far down, within this time from the touch.
constexpr float kFlickPixels = 80.0f;
constexpr double kFlickSeconds = 0.3;
// A tap: released within this time, never having moved past kDecide.
constexpr double kTapSeconds = 0.3;

// The scene's controls while the game takes the player's, else null.
GameControls* Controls(const engine::Scene& scene) {
    GameControls* controls = scene.Find<GameControls>();
    return controls != nullptr && controls->Playing() ? controls : nullptr;
}

// A gesture gives its commands as a touch of the board.
void Give(GameControls& controls, Command command, Press press = Press::Down) {
    controls.Give({command, press}, Source::Touch);
}

}  // namespace

void TouchGestures::OnCreate() {
    engine::ClaimInstance(*this);
}

// The edges count as inside. With the default sizes the board spans x 12 to 562 and y 96 to 1046.
bool TouchGestures::OnBoard(engine::Vec2 at) const {
    return std::fabs(at.x - boardCentre.x) <= boardSize.x / 2.0f &&
           std::fabs(at.y - boardCentre.y) <= boardSize.y / 2.0f;
}

double TouchGestures::Now() const {
    return GetScene().GetClock().RealTime();
}

void TouchGestures::PointerDown(int pointer, engine::Vec2 at) {
    if (!enabled || touch || !OnBoard(at) || Controls(GetScene()) == nullptr) return;
    touch = Touch{pointer, at, at.x, Now()};
}

void TouchGestures::PointerMove(int pointer, engine::Vec2 at) {
    if (!touch || touch->pointer != pointer) return;
    GameControls* controls = Controls(GetScene());
    if (controls == nullptr) return;
    const float dx = at.x - touch->start.x;
    const float dy = at.y - touch->start.y;
    if (touch->mode == Mode::Undecided) {
        if (std::fabs(dx) >= kDecide && std::fabs(dx) > std::fabs(dy)) {
            touch->mode = Mode::Sideways;
        } else if (dy >= kDecide && dy > std::fabs(dx)) {
            touch->mode = Mode::Down;
            touch->fast = true;
            Give(*controls, Command::SoftDrop);
        }
    }
    if (touch->mode != Mode::Sideways) return;
    // One column for every cell width the finger has travelled since the last step: a press
    // and release of the direction, so a direction held meanwhile goes on repeating.
    while (std::fabs(at.x - touch->anchorX) >= cellPixels) {
        const bool isLeft = at.x < touch->anchorX;
        const Command direction = isLeft ? Command::MoveLeft : Command::MoveRight;
        Give(*controls, direction);
        Give(*controls, direction, Press::Up);
        touch->anchorX += isLeft ? -cellPixels : cellPixels;
    }
}

void TouchGestures::PointerUp(int pointer, engine::Vec2 at) {
    if (!touch || touch->pointer != pointer) return;
    PointerMove(pointer, at);
    const Touch ended = *touch;
    EndFast();
    touch.reset();
    GameControls* controls = Controls(GetScene());
    if (controls == nullptr) return;
    const double held = Now() - ended.startTime;
    const float dy = at.y - ended.start.y;
    if (ended.mode == Mode::Undecided && held <= kTapSeconds) {
        Give(*controls, Command::Rotate);
    } else if (ended.mode == Mode::Down && dy >= kFlickPixels && held <= kFlickSeconds) {
        Give(*controls, Command::HardDrop);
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
    if (auto* controls = GetScene().Find<GameControls>())
        Give(*controls, Command::SoftDrop, Press::Up);
}
