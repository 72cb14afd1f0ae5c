#include "store/settings_manager.hpp"

#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/single_instance.hpp"

void SettingsManager::OnCreate() {
    if (engine::ClaimInstance(*this)) Object().MarkSurviveSceneChange();
    const engine::Log& log = GetScene().GetLog();
    settings = ReadSettings(GetScene().Store(), defaults,
                            [&log](const std::string& line) { log.Warning(line); });
}

void SettingsManager::Set(Setting id, int32_t value) {
    settings.Value(id) = Clamped(InfoOf(id), value, defaults);
    WriteSetting(GetScene().Store(), settings, id);
    Apply();
}

std::optional<BindRefusal> SettingsManager::Bind(bool pad, Control control, int slot,
                                                 engine::Key key) {
    // The leading :: picks the free function; without it the name would find this member. A
    // refusal returns before anything is written or applied.
    auto refusal = ::Bind(settings.Devices(pad), control, slot, key);
    if (refusal) return refusal;
    WriteBinding(GetScene().Store(), settings, pad, control);
    Apply();
    return std::nullopt;
}

void SettingsManager::Unbind(bool pad, Control control, int slot) {
    // Keeps a negative slot from turning into a huge index in the cast below.
    if (slot < 0 || slot >= kBindingSlots) return;
    settings.Devices(pad).Of(control)[static_cast<size_t>(slot)] = engine::Key::Unknown;
    WriteBinding(GetScene().Store(), settings, pad, control);
    Apply();
}

void SettingsManager::ResetControls() {
    settings.keys = DefaultKeyBindings();
    settings.pad = DefaultPadBindings();
    WriteBindings(false);
    WriteBindings(true);
    Apply();
}

void SettingsManager::WriteBindings(bool pad) {
    for (int i = 0; i < kControlCount; ++i)
        WriteBinding(GetScene().Store(), settings, pad, static_cast<Control>(i));
}

void SettingsManager::Apply() {
    // The callback is optional; changes are stored even when none is set.
    if (apply) apply(settings);
}
