#include "scene/settings_apply.hpp"

#include "engine/audio/sound.hpp"
#include "engine/scene/scene.hpp"
#include "playfield/control_game.hpp"
#include "scene/controls.hpp"
#include "scene/touch_gestures.hpp"
#include "screens/ghost_piece.hpp"
#include "screens/sound_objects.hpp"

namespace {

// Turns a percentage into a factor: a stored 50 gives 0.5.
float Volume(const PlayerSettings& settings, Setting id) {
    return static_cast<float>(settings.Value(id)) / 100.0f;
}

}  // namespace

void ApplySettings(engine::Scene& scene, const PlayerSettings& settings,
                   const SettingDefaults& defaults) {
    if (auto* game = scene.Find<ControlGame>()) {
        // What changes play is a command of its own, so that a replay holds the change.
        GameControls* controls = scene.Find<GameControls>();
        const PlaySettings play = ToPlaySettings(settings, defaults);
        for (const GameCommand& change : SettingChanges(game->playSettings, play)) {
            if (controls != nullptr) controls->Give(change);
        }
        game->soundVolume = Volume(settings, Setting::EffectsVolume);
    }
    if (auto* ghost = scene.Find<GhostPiece>()) ghost->enabled = settings.On(Setting::Ghost);
    if (auto* gestures = scene.Find<TouchGestures>())
        gestures->enabled = settings.On(Setting::Gestures);
    if (auto* controls = scene.Find<GameControls>()) {
        controls->keys = settings.keys;
        controls->pad = settings.pad;
    }
    if (engine::GameObject* music = scene.Find("Music")) {
        if (auto* player = music->GetComponent<engine::SoundPlayer>())
            player->volume = kMusicVolume * Volume(settings, Setting::MusicVolume);
    }
    // The switches follow a change made elsewhere (a script, another screen).
    scene.ForEach<ControlAudio>([&](ControlAudio& control) {
        const bool wanted = settings.On(control.isMusic ? Setting::Music : Setting::Sound);
        if (control.Started()) control.SetOn(wanted);
    });
}
