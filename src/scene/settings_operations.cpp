#include <sstream>

#include "engine/scene/scene.hpp"
#include "engine/ui/input.hpp"
#include "scene/operation_entry.hpp"
#include "screens/ui_records.hpp"
#include "screens/ui_settings.hpp"
#include "store/settings_manager.hpp"

namespace {

// Serves both as the usage text and as the end of the error message. A number from 0 to 100 gives
// "0 to 100".
std::string Expected(const SettingInfo& info) {
    switch (info.kind) {
        case SettingKind::Switch:
            return "on or off";
        case SettingKind::Choice:
            return std::string(info.choices[0]) + " or " + std::string(info.choices[1]);
        case SettingKind::Number:
            break;
    }
    return std::to_string(info.minimum) + " to " + std::to_string(info.maximum);
}

// The value `text` gives the setting, if it is one of its values.
std::optional<int32_t> SettingValue(const SettingInfo& info, const std::string& text) {
    switch (info.kind) {
        case SettingKind::Switch:
            if (text == "on") return 1;
            if (text == "off") return 0;
            return std::nullopt;
        case SettingKind::Choice:
            // The stored value is the position of the matching text, so the second choice gives 1.
            // The comparison is exact, including case.
            for (size_t i = 0; i < info.choices.size(); ++i) {
                if (info.choices[i] == text) return static_cast<int32_t>(i);
            }
            return std::nullopt;
        case SettingKind::Number:
            break;
    }
    const auto number = ParseInt(text);
    // Both limits are allowed values. A number outside them is refused, not clamped.
    if (!number || *number < info.minimum || *number > info.maximum) return std::nullopt;
    return *number;
}

OperationEntry SettingOperation(const SettingInfo& info) {
    const std::string expected = Expected(info);
    return {{"Settings." + std::string(info.name), expected},
            [&info, expected](engine::Scene& scene, const std::string& arg) {
                auto* settings = scene.Find<SettingsManager>();
                if (settings == nullptr) return std::string("no settings in the scene");
                const auto value = SettingValue(info, arg);
                if (!value) return "expected " + expected;
                settings->Set(info.id, *value);
                return std::string();
            }};
}

// "CONTROL SLOT KEY": a binding through the settings screen, which says a refusal.
OperationEntry BindOperation(bool pad) {
    const std::string usage = std::string("CONTROL SLOT ") + (pad ? "BUTTON" : "KEY");
    return {{std::string("Settings.Bind") + (pad ? "Pad" : "Key"), usage},
            [pad, usage](engine::Scene& scene, const std::string& arg) {
                std::istringstream words(arg);
                std::string controlName, slotText, keyName, extra;
                words >> controlName >> slotText >> keyName;
                if (words >> extra || keyName.empty()) return "expected " + usage;
                const auto control = ControlFromName(controlName);
                if (!control) return "unknown control '" + controlName + "'";
                const auto slot = ParseInt(slotText);
                if (!slot || *slot < 1 || *slot > kBindingSlots) {
                    return "expected a slot from 1 to " + std::to_string(kBindingSlots);
                }
                const engine::Key key = engine::KeyFromName(keyName);
                if (key == engine::Key::Unknown) return "unknown key '" + keyName + "'";
                auto* screen = scene.Find<UISettings>();
                if (screen == nullptr) return std::string("no settings screen in the scene");
                screen->Bind(pad, *control, *slot - 1, key);
                return std::string();
            }};
}

// An operation of the settings screen or of the records screen.
OperationEntry Screen(const std::string& name,
                      std::function<void(UISettings&, UIRecords&)> action) {
    return {{name, ""}, [action = std::move(action)](engine::Scene& scene, const std::string&) {
                auto* settings = scene.Find<UISettings>();
                auto* records = scene.Find<UIRecords>();
                if (settings == nullptr || records == nullptr)
                    return std::string("the screens are not in the scene");
                action(*settings, *records);
                return std::string();
            }};
}

}  // namespace

void AddSettingsOperations(std::vector<OperationEntry>& entries) {
    for (const SettingInfo& info : Settings())
        entries.push_back(SettingOperation(info));
    entries.push_back(BindOperation(false));
    entries.push_back(BindOperation(true));
    entries.push_back(Screen("Settings.ResetControls",
                             [](UISettings& settings, UIRecords&) { settings.ResetControls(); }));
    entries.push_back(
        Screen("UISettings.Open", [](UISettings& settings, UIRecords&) { settings.Open(); }));
    entries.push_back(
        Screen("UISettings.Close", [](UISettings& settings, UIRecords&) { settings.Close(); }));
    entries.push_back({{"UISettings.ShowPage", "game, keys or controller"},
                       [](engine::Scene& scene, const std::string& arg) {
                           const char* names[] = {"game", "keys", "controller"};
                           for (size_t i = 0; i < 3; ++i) {
                               if (arg != names[i]) continue;
                               auto* screen = scene.Find<UISettings>();
                               if (screen == nullptr)
                                   return std::string("no settings screen in the scene");
                               screen->ShowPage(static_cast<UISettings::Page>(i));
                               return std::string();
                           }
                           return std::string("expected game, keys or controller");
                       }});
    entries.push_back(
        Screen("UIRecords.Open", [](UISettings&, UIRecords& records) { records.Open(); }));
    entries.push_back(
        Screen("UIRecords.Close", [](UISettings&, UIRecords& records) { records.Close(); }));
    entries.push_back(
        {{"UIRecords.ShowMode", "1 or 2"}, [](engine::Scene& scene, const std::string& arg) {
             const auto mode = ParseInt(arg);
             if (!mode || (*mode != 1 && *mode != 2)) return std::string("expected 1 or 2");
             auto* screen = scene.Find<UIRecords>();
             if (screen == nullptr) return std::string("no records screen in the scene");
             screen->ShowMode(static_cast<GameMode>(*mode));
             return std::string();
         }});
}
