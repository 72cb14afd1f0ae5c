#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/scene/component.hpp"
#include "store/player_settings.hpp"

/// The player's settings: read from the store under "Settings." keys when created, written
/// through on every change, and handed to `apply` (which the scene sets) on the first frame
/// and after each change.
class SettingsManager : public engine::Component {
public:
    SettingDefaults defaults;  ///< set by the scene before creation
    std::function<void(const PlayerSettings&)> apply;

    void OnCreate() override;
    void OnStart() override { Apply(); }

    const PlayerSettings& Current() const { return settings; }
    /// Sets one setting, kept in its range, and writes it.
    void Set(Setting id, int32_t value);
    /// Binds `key` to `slot` of `control`; a refusal changes nothing and says why.
    std::optional<BindRefusal> Bind(bool pad, Control control, int slot, engine::Key key);
    /// Empties one slot.
    void Unbind(bool pad, Control control, int slot);
    /// Every key and controller binding back to the defaults.
    void ResetControls();

private:
    void Apply();
    void WriteBindings(bool pad);

    PlayerSettings settings;
};
