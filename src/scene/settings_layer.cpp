#include <string>

#include "engine/scene/scene.hpp"
#include "scene/screen_layers.hpp"
#include "screens/ui_settings.hpp"

namespace {

constexpr float kRowsTop = 290.0f;
// Rows hold buttons 64 high, so this leaves a gap of 20 between them.
constexpr float kRowPitch = 84.0f;
constexpr float kSlotsTop = 290.0f;
constexpr float kSlotPitch = 86.0f;
// Column centres are 140 apart and the slot buttons are 130 wide, which leaves 10 between
// neighbours.
constexpr float kSlotX[kBindingSlots] = {335.0f, 475.0f, 615.0f};
// Two above the panel, which Overlay puts on kOverlay; the BACK button made there uses the same
// layer.
constexpr int kButtons = layers::kOverlay + 2;
constexpr int kValues = layers::kOverlayText;

// The scene's screen, found when a button is pressed.
UISettings& Screen(engine::Scene& scene) {
    return scene.Get<UISettings>();
}

void RowLabel(WidgetBuilder& ui, engine::GameObject& page, const std::string& name, float y,
              std::string_view label) {
    ui.Text(&page, name + "Label", 40.0f, y, std::string(label), 28.0f, palette::kText, kValues,
            engine::TextAlign::Left);
}

// One setting: a switch or choice flips on a tap, a number has − and + around its value.
void AddSettingRow(WidgetBuilder& ui, engine::GameObject& page, const SettingInfo& info, float y,
                   UISettings& screen) {
    const std::string name = "Setting" + std::string(info.name);
    const Setting id = info.id;
    RowLabel(ui, page, name, y, info.label);
    float valueX = 535.0f;
    if (info.kind == SettingKind::Number) {
        ui.Button(
            &page, name + "Less", 420.0f, y, 80.0f, 64.0f, "-", palette::kButtonAlt,
            [&scene = ui.GetScene(), id] { Screen(scene).Step(id, -1); }, kButtons);
        ui.Button(
            &page, name + "More", 650.0f, y, 80.0f, 64.0f, "+", palette::kButtonAlt,
            [&scene = ui.GetScene(), id] { Screen(scene).Step(id, 1); }, kButtons);
    } else {
        const float width = info.kind == SettingKind::Choice ? 280.0f : 200.0f;
        valueX = 690.0f - width / 2.0f;
        engine::UIButton& flip = ui.Button(
            &page, name + "Flip", valueX, y, width, 64.0f, "", palette::kButton,
            [&scene = ui.GetScene(), id] { Screen(scene).Step(id, 1); }, kButtons);
        flip.preferredFocus = id == Setting::Ghost;
    }
    screen.values[static_cast<size_t>(id)] = engine::RefTo(
        ui.Text(&page, name + "Value", valueX, y, "", 26.0f, palette::kText, kValues));
}

// Rows follow the order of Settings(), at y 290, 374, 458 and so on. A longer table runs further
// down the page, as nothing here limits the height.
engine::GameObject& BuildGamePage(WidgetBuilder& ui, engine::GameObject& parent,
                                  UISettings& screen) {
    engine::GameObject& page = ui.Group("SettingsGamePage", &parent);
    float y = kRowsTop;
    for (const SettingInfo& info : Settings()) {
        AddSettingRow(ui, page, info, y, screen);
        y += kRowPitch;
    }
    return page;
}

// A page of bindings: one row per control, a button per slot that waits for the key.
engine::GameObject& BuildBindingsPage(WidgetBuilder& ui, engine::GameObject& parent,
                                      UISettings& screen, bool pad) {
    const std::string prefix = pad ? "Pad" : "Keys";
    engine::GameObject& page = ui.Group("Settings" + prefix + "Page", &parent);
    auto& rows = pad ? screen.padSlots : screen.keySlots;
    for (int c = 0; c < kControlCount; ++c) {
        const auto control = static_cast<Control>(c);
        const float y = kSlotsTop + kSlotPitch * static_cast<float>(c);
        const std::string name = prefix + std::string(ControlName(control));
        RowLabel(ui, page, name, y, ControlLabel(control));
        for (int s = 0; s < kBindingSlots; ++s) {
            const float x = kSlotX[s];
            engine::UIButton& slot = ui.Button(
                &page, name + "Slot" + std::to_string(s + 1), x, y, 130.0f, 64.0f, "",
                palette::kButtonAlt,
                [&scene = ui.GetScene(), pad, control, s] {
                    Screen(scene).StartCapture(pad, control, s);
                },
                kButtons);
            slot.preferredFocus = c == 0 && s == 0;
            UISettings::SlotView& view = rows[static_cast<size_t>(c)][static_cast<size_t>(s)];
            view.face = slot.Object().GetRef<engine::UIImage>();
            view.label = engine::RefTo(ui.Text(&page, name + "Key" + std::to_string(s + 1), x, y,
                                               "", 20.0f, palette::kText, kValues));
        }
    }
    ui.Button(
        &page, prefix + "ResetButton", 360.0f, 1110.0f, 420.0f, 84.0f, "RESET CONTROLS",
        palette::kDanger, [&scene = ui.GetScene()] { Screen(scene).ResetControls(); }, kButtons);
    return page;
}

}  // namespace

engine::GameObject& BuildSettingsScreen(WidgetBuilder& ui, engine::GameObject& menuRoot,
                                        UISettings& screen) {
    engine::GameObject& root =
        ui.Overlay(&menuRoot, "Settings", "SETTINGS", 1240.0f, 640.0f, 100.0f,
                   [&scene = ui.GetScene()] { Screen(scene).Close(); });
    const char* tabs[] = {"GAME", "KEYS", "CONTROLLER"};
    for (size_t i = 0; i < 3; ++i) {
        const auto page = static_cast<UISettings::Page>(i);
        engine::UIButton& tab = ui.Button(
            &root, std::string("SettingsTab") + tabs[i], 140.0f + 220.0f * static_cast<float>(i),
            190.0f, 200.0f, 72.0f, tabs[i], palette::kButtonAlt,
            [&scene = ui.GetScene(), page] { Screen(scene).ShowPage(page); }, kButtons);
        screen.tabs[i] = tab.Object().GetRef<engine::UIImage>();
    }
    screen.pages = {BuildGamePage(ui, root, screen).Self(),
                    BuildBindingsPage(ui, root, screen, false).Self(),
                    BuildBindingsPage(ui, root, screen, true).Self()};
    screen.message = engine::RefTo(
        ui.Text(&root, "SettingsMessage", 360.0f, 1020.0f, "", 24.0f, palette::kAccent, kValues));
    screen.screen = root.Self();
    return root;
}
