/*
 * Describes every player setting in one table and converts between that table, the key-value store
 * and the values used in play. ReadSettings starts from the defaults and replaces a value only
 * when its stored form passes the checks, so a damaged entry costs just that entry and one
 * warning. Bindings follow the same path per control, with a final check over the whole device.
 * The writers use the same keys and forms that the readers expect.
 */
#include "store/player_settings.hpp"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::string_view kPrefix = "Settings.";

constexpr SettingInfo Switch(Setting id, std::string_view name, std::string_view label) {
    // Minimum 0 and maximum 1 come from SettingInfo's defaults, and the range check relies on
    // them: a stored 2 is refused.
    return {.id = id, .name = name, .label = label, .kind = SettingKind::Switch};
}

constexpr SettingInfo Number(Setting id, std::string_view name, std::string_view label,
                             int32_t minimum, int32_t maximum, int32_t step,
                             std::string_view unit) {
    return {.id = id,
            .name = name,
            .label = label,
            .kind = SettingKind::Number,
            .minimum = minimum,
            .maximum = maximum,
            .step = step,
            .unit = unit};
}

// The order here is the screen order. Lookups search by id, so rows may move without touching the
// enum, but each Setting needs exactly one row.
constexpr std::array<SettingInfo, kSettingCount> kSettings{{
    Switch(Setting::Ghost, "Ghost", "LANDING SHADOW"),
    {.id = Setting::Hold,
     .name = "Hold",
     .label = "HOLD",
     .kind = SettingKind::Choice,
     .choices = {"next", "falling"},
     .choiceLabels = {"the next piece", "the falling piece"}},
    Number(Setting::RepeatDelay, "RepeatDelay", "REPEAT DELAY", 50, 500, 10, " MS"),
    Number(Setting::RepeatPeriod, "RepeatPeriod", "REPEAT PERIOD", 20, 300, 10, " MS"),
    Switch(Setting::Gestures, "Gestures", "TOUCH GESTURES"),
    Switch(Setting::ResumeCountdown, "ResumeCountdown", "RESUME COUNTDOWN"),
    Switch(Setting::Music, "Music", "MUSIC"),
    Number(Setting::MusicVolume, "MusicVolume", "MUSIC VOLUME", 0, 100, 10, "%"),
    Switch(Setting::Sound, "Sound", "SOUND"),
    Number(Setting::EffectsVolume, "EffectsVolume", "EFFECTS VOLUME", 0, 100, 10, "%"),
}};

int32_t DefaultValue(Setting id, const SettingDefaults& defaults) {
    switch (id) {
        case Setting::Ghost:
        case Setting::Music:
        case Setting::Sound:
            return 1;
        case Setting::RepeatDelay:
        case Setting::RepeatPeriod:
            return defaults.repeatMs;
        case Setting::Gestures:
            return defaults.touchScreen ? 1 : 0;
        case Setting::MusicVolume:
        case Setting::EffectsVolume:
            return 100;
        case Setting::Hold:
        case Setting::ResumeCountdown:
            // Both start at 0: the first choice for Hold, off for the countdown.
            break;
    }
    return 0;
}

// The lowest and highest value the setting takes; a default outside the screen's range is
// kept reachable.
std::pair<int32_t, int32_t> Range(const SettingInfo& info, const SettingDefaults& defaults) {
    const int32_t fallback = DefaultValue(info.id, defaults);
    // With a repeatMs of 15, RepeatPeriod accepts 15 to 300 instead of 20 to 300; otherwise its
    // own default would be refused when read back.
    return {std::min(info.minimum, fallback), std::max(info.maximum, fallback)};
}

// The stored value of a setting, or why it cannot be used.
struct Stored {
    // Empty means the stored value is unusable and the caller keeps the default.
    std::optional<int32_t> value;
    std::string shown;  ///< the stored value as the log line shows it
};

Stored ReadStored(const engine::KeyValueStore& store, const SettingInfo& info,
                  const std::string& key, const SettingDefaults& defaults) {
    if (info.kind == SettingKind::Choice) {
        const std::string text = store.GetString(key);
        for (size_t i = 0; i < info.choices.size(); ++i) {
            // The stored name becomes its index, so "falling" reads as 1. Renaming a choice makes
            // values already stored under the old name unreadable.
            if (info.choices[i] == text) return {static_cast<int32_t>(i), text};
        }
        return {std::nullopt, "\"" + text + "\""};
    }
    const int32_t number = store.GetInt(key);
    // A text where a number belongs reads 0 from the store: tell it apart from a stored 0.
    if (!store.GetString(key).empty()) return {std::nullopt, "a text"};
    const auto [low, high] = Range(info, defaults);
    if (number < low || number > high) return {std::nullopt, std::to_string(number)};
    return {number, std::to_string(number)};
}

// Takes its limits from the same Range as the check in ReadStored, so the warning names the limits
// that were really applied.
std::string Expected(const SettingInfo& info, const SettingDefaults& defaults) {
    if (info.kind == SettingKind::Choice)
        return std::string(info.choices[0]) + " or " + std::string(info.choices[1]);
    const auto [low, high] = Range(info, defaults);
    return std::to_string(low) + " to " + std::to_string(high);
}

// Expects `bindings` to hold the device's defaults on entry: a control with no key, or with text
// that does not parse, is left as it is.
void ReadBindings(const engine::KeyValueStore& store, Bindings& bindings,
                  const std::function<void(const std::string&)>& warn) {
    const Bindings defaults = bindings.pad ? DefaultPadBindings() : DefaultKeyBindings();
    for (int i = 0; i < kControlCount; ++i) {
        const auto control = static_cast<Control>(i);
        const std::string key = BindingKey(bindings.pad, control);
        if (!store.HasKey(key)) continue;
        const std::string text = store.GetString(key);
        if (const auto slots = ParseSlots(text, bindings.pad)) {
            bindings.Of(control) = *slots;
        } else {
            warn("settings: " + key + " holds \"" + text + "\", not " +
                 std::to_string(kBindingSlots) + " key names; using the default");
        }
    }
    // Checked only after all controls are read, because a stored key can also clash with another
    // control's default. Which of the two is wrong cannot be told, so the whole device goes back
    // to its defaults, including entries that parsed well.
    if (!Consistent(bindings)) {
        warn(std::string("settings: the stored ") + (bindings.pad ? "controller" : "keyboard") +
             " bindings give one key two controls; using the default bindings");
        bindings = defaults;
    }
}

}  // namespace

const std::array<SettingInfo, kSettingCount>& Settings() {
    return kSettings;
}

const SettingInfo& InfoOf(Setting id) {
    for (const SettingInfo& info : kSettings) {
        if (info.id == id) return info;
    }
    // Reached only by a value outside the enum, since every enumerator has a row; the reference
    // returned is therefore always valid.
    return kSettings.front();
}

std::optional<Setting> SettingFromName(std::string_view name) {
    for (const SettingInfo& info : kSettings) {
        // Matches the bare name exactly: "Ghost" is found, "Settings.Ghost" is not.
        if (info.name == name) return info.id;
    }
    return std::nullopt;
}

PlayerSettings DefaultSettings(const SettingDefaults& defaults) {
    PlayerSettings settings;
    for (const SettingInfo& info : kSettings)
        settings.Value(info.id) = DefaultValue(info.id, defaults);
    return settings;
}

PlaySettings ToPlaySettings(const PlayerSettings& settings, const SettingDefaults& defaults) {
    auto seconds = [&](Setting id) {
        const int32_t ms = settings.Value(id);
        // With a default of 120, a setting of 120 gives 0 and 200 gives 0.2 seconds. A player who
        // picks the default value by hand is treated like one who never changed it.
        return ms == defaults.repeatMs ? 0.0f : static_cast<float>(ms) / 1000.0f;
    };
    PlaySettings play;
    play.repeatDelay = seconds(Setting::RepeatDelay);
    play.repeatPeriod = seconds(Setting::RepeatPeriod);
    // Index 1 is "falling" in the table, so reordering Hold's choices would swap the two rules.
    play.hold = settings.Value(Setting::Hold) == 1 ? HoldRule::FallingPiece : HoldRule::NextPiece;
    play.resumeCountdown = settings.On(Setting::ResumeCountdown);
    return play;
}

int32_t Clamped(const SettingInfo& info, int32_t value, const SettingDefaults& defaults) {
    const auto [low, high] = Range(info, defaults);
    return std::clamp(value, low, high);
}

std::string SettingKey(Setting id) {
    return std::string(kPrefix) + std::string(InfoOf(id).name);
}

std::string BindingKey(bool pad, Control control) {
    // Gives "Settings.Pad." or "Settings.Keys." plus the control's name, so the two devices never
    // share a key.
    return std::string(kPrefix) + (pad ? "Pad." : "Keys.") + std::string(ControlName(control));
}

PlayerSettings ReadSettings(const engine::KeyValueStore& store, const SettingDefaults& defaults,
                            const std::function<void(const std::string&)>& warn) {
    // Also fills both binding sets with their defaults, which ReadBindings depends on.
    PlayerSettings settings = DefaultSettings(defaults);
    for (const SettingInfo& info : kSettings) {
        const std::string key = SettingKey(info.id);
        if (!store.HasKey(key)) continue;
        const Stored stored = ReadStored(store, info, key, defaults);
        if (stored.value) {
            settings.Value(info.id) = *stored.value;
        } else {
            warn("settings: " + key + " holds " + stored.shown + ", not " +
                 Expected(info, defaults) + "; using the default");
        }
    }
    ReadBindings(store, settings.keys, warn);
    ReadBindings(store, settings.pad, warn);
    return settings;
}

void WriteSetting(engine::KeyValueStore& store, const PlayerSettings& settings, Setting id) {
    const SettingInfo& info = InfoOf(id);
    const int32_t value = settings.Value(id);
    if (info.kind == SettingKind::Choice) {
        // A Choice must hold 0 or 1 here, as the index is not checked. The name is written because
        // ReadStored compares names, not numbers.
        store.SetString(SettingKey(id), info.choices[static_cast<size_t>(value)]);
    } else {
        store.SetInt(SettingKey(id), value);
    }
}

void WriteBinding(engine::KeyValueStore& store, const PlayerSettings& settings, bool pad,
                  Control control) {
    // One key holds all slots of the control, so changing a single slot rewrites the full text.
    store.SetString(BindingKey(pad, control), SlotsText(settings.Devices(pad), control));
}
