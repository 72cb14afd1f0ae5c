#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "engine/ui/input.hpp"
#include "playfield/command.hpp"

/// The player's controls are the first kControlCount commands: those keys and controller
/// buttons can be bound to.
using Control = Command;
/// Keys (or buttons) each control can have.
constexpr int kBindingSlots = 3;

/// A control's name in stored settings and scripts ("moveLeft", "hardDrop", ...).
std::string_view ControlName(Control control);
/// How the settings screen names it ("MOVE LEFT", "HARD DROP", ...).
std::string_view ControlLabel(Control control);
/// The control of that name, if one is.
std::optional<Control> ControlFromName(std::string_view name);

/// The keys of one device bound to each control; Key::Unknown marks an empty slot. A key is
/// bound to at most one control and one slot.
struct Bindings {
    using Slots = std::array<engine::Key, kBindingSlots>;

    Bindings() {
        for (Slots& control : slots)
            control.fill(engine::Key::Unknown);
    }

    bool pad = false;  ///< controller buttons (Pad keys) rather than keyboard keys
    std::array<Slots, kControlCount> slots;

    /// The control `key` is bound to, if any.
    std::optional<Control> ControlOf(engine::Key key) const;
    Slots& Of(Control control) { return slots[static_cast<size_t>(control)]; }
    const Slots& Of(Control control) const { return slots[static_cast<size_t>(control)]; }
    bool operator==(const Bindings&) const = default;
};

/// The keyboard as the game has always read it: arrows, Up or X to turn, C or Shift to hold,
/// Escape or P to pause; Z turns back and Space drops.
Bindings DefaultKeyBindings();
/// The controller: the d-pad moves (up turns), A turns, X turns back, Y drops, B or a
/// shoulder holds, Start pauses.
Bindings DefaultPadBindings();

/// Why a key was not bound.
struct BindRefusal {
    std::string message;  ///< what the settings screen says, e.g. "Z IS ALREADY TURN BACK"
};

/// Puts `key` in `slot` of `control`. Refused, with nothing changed, when the key belongs to
/// the other device or is bound elsewhere (another control, or another slot of this one).
std::optional<BindRefusal> Bind(Bindings& bindings, Control control, int slot, engine::Key key);

/// The stored text of one control's slots: key names separated by spaces, "-" for an empty
/// slot ("up x -").
std::string SlotsText(const Bindings& bindings, Control control);
/// Reads SlotsText back; nothing when the text is not kBindingSlots names of the device's
/// keys, each at most once.
std::optional<Bindings::Slots> ParseSlots(std::string_view text, bool pad);
/// True when no key is bound twice.
bool Consistent(const Bindings& bindings);
