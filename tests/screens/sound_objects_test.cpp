#include <gtest/gtest.h>

#include "engine/audio/sound.hpp"
#include "engine/ui/widgets.hpp"
#include "screens/pool_holders.hpp"
#include "screens/sound_objects.hpp"
#include "support/game_fixture.hpp"
#include "support/play_fixture.hpp"

namespace {

using testing_support::GameFixture;
using testing_support::SilentClip;

// 0.5 s of game time is 30 frames at 60 frames a second.
constexpr int kHalfSecond = 30;

TEST(SoundObjects, EachSoundReturnsAfterItsOwnClipAndNotWhileTimeIsFrozen) {
    GameFixture f;
    ControlGame& game = f.Game();
    game.SpawnAudio(SilentClip("short", 0.5f));
    game.SpawnAudio(SilentClip("long", 1.0f));
    ASSERT_EQ(PoolOf<SoundPool>(f.scene)->SpawnedCount(), 2u)
        << "two sounds in one frame use two objects";

    f.runner.Frames(kHalfSecond - 2);
    EXPECT_EQ(PoolOf<SoundPool>(f.scene)->SpawnedCount(), 2u);
    f.runner.Frames(2);
    EXPECT_EQ(PoolOf<SoundPool>(f.scene)->SpawnedCount(), 1u) << "the short one is back after 0.5 s";

    f.scene.SetTimeScale(0.0f);
    f.runner.Frames(3 * kHalfSecond);
    EXPECT_EQ(PoolOf<SoundPool>(f.scene)->SpawnedCount(), 1u) << "game time stands still at scale 0";
    f.scene.SetTimeScale(1.0f);
    f.runner.Frames(kHalfSecond + 1);
    EXPECT_EQ(PoolOf<SoundPool>(f.scene)->SpawnedCount(), 0u);

    // A reused object plays again and returns again after its new clip's length.
    game.SpawnAudio(SilentClip("again", 0.5f));
    EXPECT_EQ(PoolOf<SoundPool>(f.scene)->FreeCount(), 1u) << "one of the two objects is reused";
    f.runner.Frames(kHalfSecond + 1);
    EXPECT_EQ(PoolOf<SoundPool>(f.scene)->SpawnedCount(), 0u);
}

TEST(SoundObjects, SwitchedOffEffectsAreSilentButStillReturn) {
    GameFixture f;
    ControlGame& game = f.Game();
    auto* sound = f.scene.Find("SoundButton")->GetComponent<ControlAudio>();
    sound->TurnOnOff();
    EXPECT_FALSE(sound->IsOn());
    game.SpawnAudio(SilentClip("muted", 0.5f));
    ASSERT_EQ(PoolOf<SoundPool>(f.scene)->SpawnedCount(), 1u);
    bool audible = false;
    f.scene.ForEach<engine::SoundPlayer>([&](engine::SoundPlayer& player) {
        if (player.clip && player.clip->Name() == "muted" && player.IsActive()) audible = true;
    });
    EXPECT_FALSE(audible) << "a copy under the switched-off object is not active, so not mixed";
    f.runner.Frames(kHalfSecond + 1);
    EXPECT_EQ(PoolOf<SoundPool>(f.scene)->SpawnedCount(), 0u);
}

TEST(SoundObjects, MusicButtonStopsAndRestartsTheMusicAndSwapsItsImage) {
    GameFixture f;
    engine::GameObject& button = *f.scene.Find("MusicButton");
    auto& control = *button.GetComponent<ControlAudio>();
    auto& image = *button.GetComponent<engine::UIImage>();
    auto& music = *f.scene.Find("Music")->GetComponent<engine::SoundPlayer>();
    EXPECT_TRUE(music.IsPlaying()) << "every run starts with the music on";
    EXPECT_EQ(image.look, control.On);

    control.TurnOnOff();
    EXPECT_FALSE(music.IsPlaying());
    EXPECT_FALSE(music.Object().ActiveSelf());
    EXPECT_EQ(image.look, control.Off);

    control.TurnOnOff();
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_TRUE(music.Object().ActiveSelf());
    EXPECT_EQ(image.look, control.On);
}

TEST(SoundObjects, EffectReturnsTwoGameSecondsAfterItsDespawnStarts) {
    GameFixture f;
    const engine::Prefab effectTemplate = engine::MakePrefab(
        "Effect", [](engine::GameObject& o) { o.AddComponent<DespawnEffect>(); });
    engine::GameObject& effect = PoolOf<EffectPool>(f.scene)->Spawn(effectTemplate);
    f.Game().StartRoutine(effect.GetComponent<DespawnEffect>()->Despawn());
    f.scene.SetTimeScale(0.0f);
    f.runner.Frames(200);
    EXPECT_TRUE(PoolOf<EffectPool>(f.scene)->IsSpawned(effect));
    f.scene.SetTimeScale(1.0f);
    f.runner.Frames(4 * kHalfSecond - 1);
    EXPECT_TRUE(PoolOf<EffectPool>(f.scene)->IsSpawned(effect));
    f.runner.Frames(2);
    EXPECT_FALSE(PoolOf<EffectPool>(f.scene)->IsSpawned(effect));
}

}  // namespace
