#include "store/control_bindings.hpp"

#include <sstream>
#include <vector>

namespace {

using engine::Key;

constexpr Key kNone = Key::Unknown;

Bindings Make(bool pad, const std::array<Bindings::Slots, kControlCount>& slots) {
    Bindings bindings;
    bindings.pad = pad;
    bindings.slots = slots;
    return bindings;
}

}  // namespace

std::string_view ControlName(Control control) {
    return InfoOf(control).name;
}

std::string_view ControlLabel(Control control) {
    return InfoOf(control).label;
}

std::optional<Control> ControlFromName(std::string_view name) {
    for (int i = 0; i < kControlCount; ++i) {
        if (Commands()[static_cast<size_t>(i)].name == name) return static_cast<Control>(i);
    }
    return std::nullopt;
}

std::optional<Control> Bindings::ControlOf(Key key) const {
    // Empty slots hold this same value, so without the test an unknown key would match the first
    // empty slot and be reported as a bound control.
    if (key == kNone) return std::nullopt;
    for (size_t i = 0; i < slots.size(); ++i) {
        for (const Key bound : slots[i]) {
            if (bound == key) return static_cast<Control>(i);
        }
    }
    return std::nullopt;
}

Bindings DefaultKeyBindings() {
    // One row per control in enum order, from MoveLeft to Pause; moving a row would hand its keys
    // to another control.
    return Make(false, {{{Key::Left, kNone, kNone},
                         {Key::Right, kNone, kNone},
                         {Key::Up, Key::X, kNone},
                         {Key::Z, kNone, kNone},
                         {Key::Down, kNone, kNone},
                         {Key::Space, kNone, kNone},
                         {Key::C, Key::Shift, kNone},
                         {Key::Escape, Key::P, kNone}}});
}

Bindings DefaultPadBindings() {
    return Make(true, {{{Key::PadLeft, kNone, kNone},
                        {Key::PadRight, kNone, kNone},
                        {Key::PadUp, Key::PadA, kNone},
                        {Key::PadX, kNone, kNone},
                        {Key::PadDown, kNone, kNone},
                        {Key::PadY, kNone, kNone},
                        {Key::PadB, Key::PadLeftShoulder, Key::PadRightShoulder},
                        {Key::PadStart, kNone, kNone}}});
}

std::optional<BindRefusal> Bind(Bindings& bindings, Control control, int slot, Key key) {
    if (slot < 0 || slot >= kBindingSlots) return BindRefusal{"NO SUCH SLOT"};
    Key& target = bindings.Of(control)[static_cast<size_t>(slot)];
    // Comes before the other checks so that pressing a slot's present key again succeeds instead
    // of being refused as already bound.
    if (key == target) return std::nullopt;
    // An unknown key is refused as well, so a filled slot cannot be emptied through this function.
    if (key == kNone || engine::IsPadKey(key) != bindings.pad) {
        return BindRefusal{std::string(bindings.pad ? "PRESS A CONTROLLER BUTTON"
                                                    : "PRESS A KEY OF THE KEYBOARD")};
    }
    // The search covers the control's own slots too. With the default keys, Z for Rotate gives "Z
    // IS ALREADY TURN BACK", and Up for Rotate's second slot is refused as already TURN.
    if (const auto owner = bindings.ControlOf(key)) {
        return BindRefusal{std::string(engine::KeyLabel(key)) + " IS ALREADY " +
                           std::string(ControlLabel(*owner))};
    }
    target = key;
    return std::nullopt;
}

std::string SlotsText(const Bindings& bindings, Control control) {
    std::string text;
    for (const Key key : bindings.Of(control)) {
        if (!text.empty()) text += ' ';
        text += key == kNone ? std::string("-") : std::string(engine::KeyName(key));
    }
    return text;
}

// Words may be separated by any run of white space. "up x -" fills three slots for the keyboard,
// while "up x" fails the count at the end.
std::optional<Bindings::Slots> ParseSlots(std::string_view text, bool pad) {
    std::istringstream words{std::string(text)};
    Bindings::Slots slots{};
    size_t count = 0;
    for (std::string word; words >> word; ++count) {
        // Stops at a fourth word before it could be written past the end of the array.
        if (count == slots.size()) return std::nullopt;
        const Key key = word == "-" ? kNone : engine::KeyFromName(word);
        // Refuses both names that give no key and keys of the other device; only "-" may stand for
        // an empty slot.
        if (word != "-" && (key == kNone || engine::IsPadKey(key) != pad)) return std::nullopt;
        for (size_t i = 0; i < count; ++i) {
            // Empty slots may repeat, real keys may not.
            if (key != kNone && slots[i] == key) return std::nullopt;
        }
        slots[count] = key;
    }
    if (count != slots.size()) return std::nullopt;
    return slots;
}

// Compares each key with all earlier ones across every control. With 8 controls of 3 slots there
// are at most 24 keys, so the plain nested search stays small.
bool Consistent(const Bindings& bindings) {
    std::vector<Key> seen;
    for (const auto& control : bindings.slots) {
        for (const Key key : control) {
            if (key == kNone) continue;
            for (const Key earlier : seen) {
                if (earlier == key) return false;
            }
            seen.push_back(key);
        }
    }
    return true;
}
