#pragma once
#include <array>
#include <optional>
#include <string>

#include "engine/scene/component.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/widgets.hpp"
#include "store/player_settings.hpp"

/// The settings screen over the home screen or the pause menu: a page of game settings and a
/// page each for the keyboard and the controller bindings. Every value shown is read from
/// SettingsManager on every frame the screen is open.
class UISettings : public engine::Component {
public:
    enum class Page { Game, Keys, Pad };
    struct SlotView {
        engine::Ref<engine::UIImage> face;
        engine::Ref<engine::UIText> label;
    };
    using SlotRow = std::array<SlotView, kBindingSlots>;

    engine::Ref<engine::GameObject> screen;  ///< the whole screen, shown while open
    std::array<engine::Ref<engine::GameObject>, 3> pages;
    std::array<engine::Ref<engine::UIImage>, 3> tabs;
    std::array<engine::Ref<engine::UIText>, kSettingCount> values;
    std::array<SlotRow, kControlCount> keySlots, padSlots;
    engine::Ref<engine::UIText> message;

    void OnCreate() override;
    void OnUpdate() override;

    void Open();
    void Close();
    bool IsOpen() const;
    void ShowPage(Page page);
    Page CurrentPage() const { return page; }

    /// The − and + of a number (direction -1 or 1); a switch or a choice flips either way.
    void Step(Setting id, int direction);
    /// Waits for the next key (keyboard page) or button (controller page) for a slot.
    void StartCapture(bool pad, Control control, int slot);
    bool Capturing() const { return capture.has_value(); }
    /// The key the screen takes while waiting for one: it is bound (or refused, said in the
    /// message), Escape or the controller's Back cancels, Backspace empties the slot. True
    /// when the key was taken.
    bool TakeKey(engine::Key key);
    /// Binds directly (script and tests); a refusal is said in the message.
    void Bind(bool pad, Control control, int slot, engine::Key key);
    void ResetControls();
    const std::string& Message() const { return messageText; }

private:
    struct Capture {
        bool pad;
        Control control;
        int slot;
    };
    void Refresh();
    void RefreshSlots(const Bindings& bindings, std::array<SlotRow, kControlCount>& rows);
    void Say(std::string text);

    Page page = Page::Game;
    std::optional<Capture> capture;
    std::string messageText;
};

/// What a setting's value reads like on the screen: "ON", "120 MS", "the falling piece".
std::string SettingValueText(const SettingInfo& info, int32_t value);
