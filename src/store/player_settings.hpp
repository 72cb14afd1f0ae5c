#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/prefs/key_value_store.hpp"
#include "playfield/play_settings.hpp"
#include "store/control_bindings.hpp"

/// The player's settings shown on the settings screen, one value each.
enum class Setting {
    Ghost,
    Hold,
    RepeatDelay,
    RepeatPeriod,
    Gestures,
    ResumeCountdown,
    Music,
    MusicVolume,
    Sound,
    EffectsVolume,
};
constexpr int kSettingCount = 10;

enum class SettingKind {
    Switch,  ///< 0 off, 1 on; stored as that integer
    Number,  ///< minimum to maximum in steps; stored as the integer
    Choice,  ///< an index into `choices`; stored as the choice's name
};

struct SettingInfo {
    Setting id;
    std::string_view name;   ///< "Settings." + name is its key and its script operation
    std::string_view label;  ///< on the settings screen
    SettingKind kind;
    int32_t minimum = 0;
    int32_t maximum = 1;
    int32_t step = 1;
    std::string_view unit{};                    ///< after a number: " MS", "%"
    std::array<std::string_view, 2> choices{};  ///< stored and script names of a Choice
    std::array<std::string_view, 2> choiceLabels{};
};

/// Every setting in screen order.
const std::array<SettingInfo, kSettingCount>& Settings();
const SettingInfo& InfoOf(Setting id);
std::optional<Setting> SettingFromName(std::string_view name);

/// What the settings default to where the machine decides.
struct SettingDefaults {
    int32_t repeatMs = 120;    ///< the scene's sideways period, in milliseconds
    bool touchScreen = false;  ///< gestures are on by default on touch screens
};

/// All the player's settings: one value per Setting and the key and controller bindings.
struct PlayerSettings {
    std::array<int32_t, kSettingCount> values{};
    Bindings keys = DefaultKeyBindings();
    Bindings pad = DefaultPadBindings();

    int32_t Value(Setting id) const { return values[static_cast<size_t>(id)]; }
    bool On(Setting id) const { return Value(id) != 0; }
    int32_t& Value(Setting id) { return values[static_cast<size_t>(id)]; }
    Bindings& Devices(bool padDevice) { return padDevice ? pad : keys; }
    const Bindings& Devices(bool padDevice) const { return padDevice ? pad : keys; }
    bool operator==(const PlayerSettings&) const = default;
};

PlayerSettings DefaultSettings(const SettingDefaults& defaults);

/// The settings that change play. A repeat time equal to its default is the game's own
/// period (0 in PlaySettings).
PlaySettings ToPlaySettings(const PlayerSettings& settings, const SettingDefaults& defaults);

/// The value `value` kept in the setting's range and steps (a Choice or Switch in range).
int32_t Clamped(const SettingInfo& info, int32_t value, const SettingDefaults& defaults);

/// The store key of a setting, and of a control's keyboard or controller bindings.
std::string SettingKey(Setting id);
std::string BindingKey(bool pad, Control control);

/// Reads every setting from `store`; a missing key is the default, a bad stored value is the
/// default with one line to `warn` naming the key and the value.
PlayerSettings ReadSettings(const engine::KeyValueStore& store, const SettingDefaults& defaults,
                            const std::function<void(const std::string&)>& warn);
void WriteSetting(engine::KeyValueStore& store, const PlayerSettings& settings, Setting id);
void WriteBinding(engine::KeyValueStore& store, const PlayerSettings& settings, bool pad,
                  Control control);
