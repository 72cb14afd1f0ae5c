/*
 * Translates keys to and from text through one table, and follows one pointer from press to
 * release. A press goes either to the button under it or, failing that, to the gesture handler;
 * pressed_ or gesturing_ remembers which, and the later move, release or cancel goes by that
 * memory. A release or cancel without a press before it therefore does nothing.
 */
#include "engine/ui/input.hpp"

#include <cmath>

#include "engine/render/camera.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"

namespace engine {

namespace {

struct KeyEntry {
    Key key;
    std::string_view name;
    std::string_view label;
};

// Lookups walk this table from the top and take the first match, so names have to stay unique.
// Key::Unknown has no row, which is what gives it an empty name and label.
constexpr KeyEntry kKeys[] = {
    {Key::Left, "left", "LEFT"},
    {Key::Right, "right", "RIGHT"},
    {Key::Up, "up", "UP"},
    {Key::Down, "down", "DOWN"},
    {Key::X, "x", "X"},
    {Key::C, "c", "C"},
    {Key::Shift, "shift", "SHIFT"},
    {Key::Escape, "escape", "ESC"},
    {Key::P, "p", "P"},
    {Key::Enter, "enter", "ENTER"},
    {Key::Space, "space", "SPACE"},
    {Key::A, "a", "A"},
    {Key::B, "b", "B"},
    {Key::D, "d", "D"},
    {Key::E, "e", "E"},
    {Key::F, "f", "F"},
    {Key::G, "g", "G"},
    {Key::H, "h", "H"},
    {Key::I, "i", "I"},
    {Key::J, "j", "J"},
    {Key::K, "k", "K"},
    {Key::L, "l", "L"},
    {Key::M, "m", "M"},
    {Key::N, "n", "N"},
    {Key::O, "o", "O"},
    {Key::Q, "q", "Q"},
    {Key::R, "r", "R"},
    {Key::S, "s", "S"},
    {Key::T, "t", "T"},
    {Key::U, "u", "U"},
    {Key::V, "v", "V"},
    {Key::W, "w", "W"},
    {Key::Y, "y", "Y"},
    {Key::Z, "z", "Z"},
    {Key::Digit0, "0", "0"},
    {Key::Digit1, "1", "1"},
    {Key::Digit2, "2", "2"},
    {Key::Digit3, "3", "3"},
    {Key::Digit4, "4", "4"},
    {Key::Digit5, "5", "5"},
    {Key::Digit6, "6", "6"},
    {Key::Digit7, "7", "7"},
    {Key::Digit8, "8", "8"},
    {Key::Digit9, "9", "9"},
    {Key::Tab, "tab", "TAB"},
    {Key::Backspace, "backspace", "BACKSPACE"},
    {Key::Delete, "delete", "DEL"},
    {Key::Ctrl, "ctrl", "CTRL"},
    {Key::Alt, "alt", "ALT"},
    {Key::PadA, "pad-a", "PAD A"},
    {Key::PadB, "pad-b", "PAD B"},
    {Key::PadX, "pad-x", "PAD X"},
    {Key::PadY, "pad-y", "PAD Y"},
    {Key::PadBack, "pad-back", "BACK"},
    {Key::PadStart, "pad-start", "START"},
    {Key::PadLeftShoulder, "pad-lb", "LB"},
    {Key::PadRightShoulder, "pad-rb", "RB"},
    {Key::PadUp, "pad-up", "D-PAD UP"},
    {Key::PadDown, "pad-down", "D-PAD DOWN"},
    {Key::PadLeft, "pad-left", "D-PAD LEFT"},
    {Key::PadRight, "pad-right", "D-PAD RIGHT"},
};

const KeyEntry* Find(Key key) {
    for (const KeyEntry& entry : kKeys) {
        if (entry.key == key) return &entry;
    }
    return nullptr;
}

}  // namespace

// The match is exact and case-sensitive, and labels are not accepted: "escape" gives Key::Escape,
// while "Escape" and "ESC" give Key::Unknown.
Key KeyFromName(std::string_view name) {
    for (const KeyEntry& entry : kKeys) {
        if (entry.name == name) return entry.key;
    }
    return Key::Unknown;
}

std::string_view KeyName(Key key) {
    const KeyEntry* entry = Find(key);
    return entry != nullptr ? entry->name : std::string_view();
}

std::string_view KeyLabel(Key key) {
    const KeyEntry* entry = Find(key);
    return entry != nullptr ? entry->label : std::string_view();
}

void PointerInput::Press(const Scene& scene, const Camera& camera, float canvasX, float canvasY) {
    // A second press without a release between ends the first hold unclicked, so no button or
    // gesture is left open.
    Cancel();
    if (UIButton* button = HitTest(scene, camera, canvasX, canvasY)) {
        // Recorded before the button reacts, so code run by its press already finds Holding()
        // true.
        pressed_ = RefTo(*button);
        button->Press();
    } else if (gestures_ != nullptr) {
        gesturing_ = true;
        gestures_->PointerDown(pointer_, {canvasX, canvasY});
    }
}

void PointerInput::Move(float canvasX, float canvasY) {
    // gesturing_ is set only where gestures_ is not null, so it stands in for the null check here
    // and below. A held button takes no moves.
    if (gesturing_) gestures_->PointerMove(pointer_, {canvasX, canvasY});
}

void PointerInput::Release(const Scene& scene, const Camera& camera, float canvasX, float canvasY) {
    if (gesturing_) {
        // Cleared before the handler runs, so a call to Cancel from inside it does not end the
        // same pointer twice.
        gesturing_ = false;
        gestures_->PointerUp(pointer_, {canvasX, canvasY});
        return;
    }
    // The member is emptied first and the copy used from here on, so a press or cancel made by the
    // button's own reaction starts from a clean state.
    Ref<UIButton> pressed = pressed_;
    pressed_ = {};
    if (!pressed) return;
    // The hit test is repeated at the release point: if it now finds a different button, or none,
    // the release counts as outside.
    const bool inside = HitTest(scene, camera, canvasX, canvasY) == pressed.Get();
    pressed->Release(inside);
}

void PointerInput::Cancel() {
    if (gesturing_) {
        gesturing_ = false;
        gestures_->PointerCancel(pointer_);
    }
    Ref<UIButton> pressed = pressed_;
    pressed_ = {};
    if (pressed) pressed->Release(false);
}

}  // namespace engine
