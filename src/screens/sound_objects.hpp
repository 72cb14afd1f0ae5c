#pragma once
#include "engine/audio/sound.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"
#include "engine/time/routine.hpp"

/// On a pooled sound object: returns it to the sound pool once its clip has played.
class DespawnAudio : public engine::Component {
public:
    void OnStart() override;
    void OnUpdate() override;
    /// A routine hosted by whoever starts it: waits the clip's length of game time, then
    /// despawns the sound object.
    engine::Routine Despawn();

private:
    // Cleared when the object is deactivated as well: its own wait dies with the activity,
    // so a reused object must be free to start a new one.
    void OnDisable() override { isWait = false; }
    bool isWait = false;
};

/// On a pooled effect object: returns it to the effect pool after 2 seconds of game time.
class DespawnEffect : public engine::Component {
public:
    engine::Routine Despawn();
};

/// A music or sound switch: turns the object `Audio` on and off. The player's settings
/// remember it: a run starts as the last one left it (on at the first run).
class ControlAudio : public engine::Component {
public:
    std::string On = "sound-on";    ///< look shown while on
    std::string Off = "sound-off";  ///< look shown while off
    bool isMusic = false;
    engine::Ref<engine::GameObject> Audio;

    void OnStart() override;
    void TurnOnOff();
    bool IsOn() const { return isON; }
    /// Follows a setting changed elsewhere, without writing it again.
    void SetOn(bool on) {
        if (on != isON) Flip();
    }

private:
    void Flip();
    void ShowImage(const std::string& look);
    bool isON = true;
};
