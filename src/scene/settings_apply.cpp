/*
 * Copies stored player settings onto the live objects that use them. Each target is looked up
 * first and skipped when it is absent, so a scene holding just some of them can be passed in.
 * Values are pushed, not observed: a later change to the settings reaches these objects when
 * ApplySettings runs again.
 */
#include "scene/settings_apply.hpp"

#include "engine/audio/sound.hpp"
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
    if (ControlGame::instance) {
        ControlGame::instance->playSettings = ToPlaySettings(settings, defaults);
        ControlGame::instance->soundVolume = Volume(settings, Setting::EffectsVolume);
    }
    if (GhostPiece::instance) GhostPiece::instance->enabled = settings.On(Setting::Ghost);
    if (TouchGestures::instance) TouchGestures::instance->enabled = settings.On(Setting::Gestures);
    if (GameControls::instance) {
        GameControls::instance->keys = settings.keys;
        GameControls::instance->pad = settings.pad;
    }
    if (engine::GameObject* music = scene.Find("Music")) {
        // The player's volume scales the music's own level, so 50 percent gives 0.6 * 0.5 = 0.3.
        if (auto* player = music->GetComponent<engine::SoundPlayer>())
            player->volume = kMusicVolume * Volume(settings, Setting::MusicVolume);
    }
    // The switches follow a change made elsewhere (a script, another screen).
    scene.ForEach<ControlAudio>([&](ControlAudio& control) {
        const bool wanted = settings.On(control.isMusic ? Setting::Music : Setting::Sound);
        // A switch that has not started yet is left as it is.
        if (control.Started()) control.SetOn(wanted);
    });
}
