#include "screens/ui_settings.hpp"

#include "engine/scene/scene.hpp"
#include "engine/scene/single_instance.hpp"
#include "store/settings_manager.hpp"

namespace {

constexpr engine::Color kTabOn{58, 92, 178, 255};
constexpr engine::Color kTabOff{48, 58, 86, 255};
constexpr engine::Color kSlotWaiting{255, 196, 58, 255};

SettingsManager* Manager(const engine::Scene& scene) {
    return scene.Find<SettingsManager>();
}

void ShowObject(const engine::Ref<engine::GameObject>& object, bool visible) {
    if (object) object->SetActive(visible);
}

}  // namespace

std::string SettingValueText(const SettingInfo& info, int32_t value) {
    switch (info.kind) {
        case SettingKind::Switch:
            return value != 0 ? "ON" : "OFF";
        case SettingKind::Choice:
            // Only the value 1 selects the second label; every other value reads as the first,
            // which keeps the index within the two labels.
            return std::string(info.choiceLabels[value == 1 ? 1 : 0]);
        case SettingKind::Number:
            break;
    }
    return std::to_string(value) + std::string(info.unit);
}

void UISettings::OnCreate() {
    engine::ClaimInstance(*this);
}

void UISettings::OnUpdate() {
    if (IsOpen()) Refresh();
}

void UISettings::Open() {
    capture.reset();
    messageText.clear();
    ShowObject(screen, true);
    ShowPage(Page::Game);
}

void UISettings::Close() {
    capture.reset();
    ShowObject(screen, false);
}

bool UISettings::IsOpen() const {
    // Also false when a parent object is inactive, even if the screen itself is switched on.
    return screen && screen->ActiveInHierarchy();
}

void UISettings::ShowPage(Page shown) {
    page = shown;
    // A wait must not outlive its page, or the next key would be bound to a slot the player no
    // longer sees.
    capture.reset();
    messageText.clear();
    for (size_t i = 0; i < pages.size(); ++i) {
        ShowObject(pages[i], i == static_cast<size_t>(page));
        if (tabs[i]) tabs[i]->color = i == static_cast<size_t>(page) ? kTabOn : kTabOff;
    }
    Refresh();
}

void UISettings::Step(Setting id, int direction) {
    SettingsManager* manager = Manager(GetScene());
    if (manager == nullptr) return;
    const SettingInfo& info = InfoOf(id);
    const int32_t value = manager->Current().Value(id);
    if (info.kind == SettingKind::Number) {
        manager->Set(id, value + direction * info.step);
    } else {
        manager->Set(id, value != 0 ? 0 : 1);
    }
    Refresh();
}

// A second call while one slot is waiting simply moves the wait to the new slot.
void UISettings::StartCapture(bool pad, Control control, int slot) {
    capture = Capture{pad, control, slot};
    Say(std::string(pad ? "PRESS A BUTTON FOR " : "PRESS A KEY FOR ") +
        std::string(ControlLabel(control)) + (pad ? "  (BACK CANCELS)" : "  (ESC CANCELS)"));
}

bool UISettings::TakeKey(engine::Key key) {
    if (!capture || !IsOpen()) return false;
    const Capture waiting = *capture;
    if (key == engine::Key::Escape || key == engine::Key::PadBack) {
        capture.reset();
        Say("");
        return true;
    }
    if (key == engine::Key::Backspace) {
        capture.reset();
        if (SettingsManager* manager = Manager(GetScene()))
            manager->Unbind(waiting.pad, waiting.control, waiting.slot);
        Say("");
        return true;
    }
    // A key of the other device is not for this slot: it keeps working as usual.
    if (engine::IsPadKey(key) != waiting.pad) return false;
    capture.reset();
    Bind(waiting.pad, waiting.control, waiting.slot, key);
    return true;
}

void UISettings::Bind(bool pad, Control control, int slot, engine::Key key) {
    SettingsManager* manager = Manager(GetScene());
    if (manager == nullptr) return;
    const auto refusal = manager->Bind(pad, control, slot, key);
    Say(refusal ? refusal->message : "");
    Refresh();
}

void UISettings::ResetControls() {
    capture.reset();
    if (SettingsManager* manager = Manager(GetScene())) manager->ResetControls();
    Say("CONTROLS RESET");
    Refresh();
}

void UISettings::Say(std::string text) {
    // Stored even without a message widget, so Message() still reports it and Refresh can write it
    // again.
    messageText = std::move(text);
    if (message) message->text = messageText;
}

void UISettings::Refresh() {
    const SettingsManager* manager = Manager(GetScene());
    if (manager == nullptr) return;
    const PlayerSettings& settings = manager->Current();
    for (const SettingInfo& info : Settings()) {
        const auto& text = values[static_cast<size_t>(info.id)];
        if (text) text->text = SettingValueText(info, settings.Value(info.id));
    }
    RefreshSlots(settings.keys, keySlots);
    RefreshSlots(settings.pad, padSlots);
    if (message) message->text = messageText;
}

void UISettings::RefreshSlots(const Bindings& bindings, std::array<SlotRow, kControlCount>& rows) {
    for (int c = 0; c < kControlCount; ++c) {
        const auto control = static_cast<Control>(c);
        for (int s = 0; s < kBindingSlots; ++s) {
            const SlotView& view = rows[static_cast<size_t>(c)][static_cast<size_t>(s)];
            const engine::Key key = bindings.Of(control)[static_cast<size_t>(s)];
            // The device is part of the match: the same control and slot number exist on both
            // pages, and only one of them is waiting.
            const bool waiting = capture && capture->pad == bindings.pad &&
                                 capture->control == control && capture->slot == s;
            if (view.label) {
                view.label->text = waiting ? "..."
                                   : key == engine::Key::Unknown
                                       ? "-"
                                       : std::string(engine::KeyLabel(key));
            }
            if (view.face) view.face->color = waiting ? kSlotWaiting : kTabOff;
        }
    }
}
