#include "screens/sound_objects.hpp"

#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"
#include "engine/ui/widgets.hpp"
#include "playfield/control_game.hpp"
#include "screens/pool_holders.hpp"
#include "store/settings_manager.hpp"

namespace {

Setting SwitchSetting(bool isMusic) {
    return isMusic ? Setting::Music : Setting::Sound;
}

}  // namespace

void DespawnAudio::OnStart() {
    isWait = false;
}

void DespawnAudio::OnUpdate() {
    // isWait lets this component start one wait at a time; without it, every active frame would
    // start another routine.
    if (Object().ActiveInHierarchy() && !isWait) {
        isWait = true;
        StartRoutine(Despawn());
    }
}

engine::Routine DespawnAudio::Despawn() {
    auto* player = Object().GetComponent<engine::SoundPlayer>();
    const float length = player != nullptr ? player->ClipLength() : 0.0f;
    co_await engine::WaitGameSeconds(length);
    if (engine::ObjectPool* pool = PoolOf<SoundPool>(GetScene())) pool->Despawn(Object());
    isWait = false;
}

engine::Routine DespawnEffect::Despawn() {
    co_await engine::WaitGameSeconds(2.0);
    if (engine::ObjectPool* pool = PoolOf<EffectPool>(GetScene())) pool->Despawn(Object());
}

void ControlAudio::OnStart() {
    isON = true;
    if (Audio) Audio->SetActive(true);
    ShowImage(On);
    const SettingsManager* settings = GetScene().Find<SettingsManager>();
    if (settings != nullptr && !settings->Current().On(SwitchSetting(isMusic))) Flip();
}

void ControlAudio::TurnOnOff() {
    Flip();
    if (auto* settings = GetScene().Find<SettingsManager>())
        settings->Set(SwitchSetting(isMusic), isON);
}

void ControlAudio::Flip() {
    isON = !isON;
    auto* player = Audio ? Audio->GetComponent<engine::SoundPlayer>() : nullptr;
    if (!isON) {
        // Only a music switch stops and restarts its player; a sound switch changes just the
        // object's activity and the image.
        if (isMusic && player != nullptr) player->Stop();
        if (Audio) Audio->SetActive(false);
        ShowImage(Off);
    } else {
        if (Audio) Audio->SetActive(true);
        if (isMusic && player != nullptr) player->Play();
        ShowImage(On);
    }
}

void ControlAudio::ShowImage(const std::string& look) {
    if (auto* image = Object().GetComponent<engine::UIImage>()) image->look = look;
}

void ControlGame::SpawnAudio(const engine::AudioClip& clip) {
    engine::ObjectPool* sounds = PoolOf<SoundPool>(GetScene());
    if (sounds == nullptr) return;
    engine::GameObject& copy = sounds->Spawn(audio);
    auto* player = copy.GetComponent<engine::SoundPlayer>();
    auto* despawn = copy.GetComponent<DespawnAudio>();
    if (player != nullptr) {
        player->clip = clip;
        player->volume = soundVolume;
        player->Play();
    }
    // Hosted by the controller so that it runs even when the sound object is inactive.
    if (despawn != nullptr) StartRoutine(despawn->Despawn());
}
