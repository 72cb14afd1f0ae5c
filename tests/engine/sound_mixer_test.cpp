#include "engine/audio/sound_mixer.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/audio/sound.hpp"
#include "engine/scene/game_object.hpp"
#include "engine_fixture.hpp"

namespace {

using engine::AudioClip;
using engine::MixSoundPlayers;
using engine::SoundPlayer;

constexpr int kRate = 44100;

// A clip whose sample i is (i + 1) / 1000, so the mixed value tells which sample played.
AudioClip Ramp(size_t length, int rate = kRate) {
    auto clip = std::make_shared<engine::AudioClipData>();
    clip->sampleRate = rate;
    for (size_t i = 0; i < length; ++i)
        clip->samples.push_back(static_cast<float>(i + 1) / 1000.0f);
    return clip;
}

class SoundMixerTest : public ::testing::Test {
protected:
    SoundPlayer& AddPlayer(AudioClip clip, bool loop = false,
                           engine::GameObject* parent = nullptr) {
        engine::GameObject& object = scene.CreateObject("Sound", parent);
        SoundPlayer& player = object.AddComponent<SoundPlayer>();
        player.clip = std::move(clip);
        player.loop = loop;
        player.Play();
        return player;
    }
    std::vector<float> Mix(size_t count) {
        std::vector<float> out(count, 9.0f);
        MixSoundPlayers(scene, kRate, out);
        return out;
    }

    engine::Scene scene{engine_test::TestServices()};
};

TEST_F(SoundMixerTest, OneShotPlaysToItsEndThenFinishes) {
    SoundPlayer& player = AddPlayer(Ramp(100));
    std::vector<float> out = Mix(60);
    EXPECT_FLOAT_EQ(out[0], 0.001f);
    EXPECT_FLOAT_EQ(out[59], 0.060f);
    EXPECT_EQ(player.Position(), 60u);
    EXPECT_TRUE(player.IsPlaying());

    out = Mix(60);
    EXPECT_FLOAT_EQ(out[0], 0.061f);
    EXPECT_FLOAT_EQ(out[39], 0.100f);
    EXPECT_FLOAT_EQ(out[40], 0.0f);
    EXPECT_FALSE(player.IsPlaying());
    player.Play();
    EXPECT_FLOAT_EQ(Mix(1)[0], 0.001f);
}

TEST_F(SoundMixerTest, ClipEndingExactlyAtTheBufferEndFinishesAtOnce) {
    SoundPlayer& player = AddPlayer(Ramp(50));
    Mix(50);
    EXPECT_FALSE(player.IsPlaying());
}

TEST_F(SoundMixerTest, LoopingPlayerWrapsAndKeepsPlaying) {
    SoundPlayer& player = AddPlayer(Ramp(100), true);
    const std::vector<float> out = Mix(250);
    EXPECT_FLOAT_EQ(out[99], 0.100f);
    EXPECT_FLOAT_EQ(out[100], 0.001f);
    EXPECT_FLOAT_EQ(out[249], 0.050f);
    EXPECT_TRUE(player.IsPlaying());
    EXPECT_EQ(player.Position(), 50u);
}

TEST_F(SoundMixerTest, PlayersUnderAnInactiveObjectAreSilentAndWait) {
    engine::GameObject& sounds = scene.CreateObject("Sounds");
    SoundPlayer& player = AddPlayer(Ramp(100), false, &sounds);
    sounds.SetActive(false);
    EXPECT_FLOAT_EQ(Mix(10)[5], 0.0f);
    EXPECT_EQ(player.Position(), 0u);
    EXPECT_TRUE(player.IsPlaying());
    sounds.SetActive(true);
    EXPECT_FLOAT_EQ(Mix(10)[5], 0.006f);
}

TEST_F(SoundMixerTest, StoppedPlayersAreNotMixed) {
    SoundPlayer& player = AddPlayer(Ramp(100));
    player.Stop();
    EXPECT_FLOAT_EQ(Mix(10)[5], 0.0f);
    EXPECT_EQ(player.Position(), 0u);
}

TEST_F(SoundMixerTest, PlayersAddUpWithTheirVolumesAndTheSumIsClipped) {
    auto loud = std::make_shared<engine::AudioClipData>();
    loud->samples.assign(10, 0.6f);
    AddPlayer(loud).volume = 0.5f;
    EXPECT_FLOAT_EQ(Mix(1)[0], 0.3f);
    AddPlayer(loud);
    AddPlayer(loud);
    EXPECT_FLOAT_EQ(Mix(1)[0], 1.0f);
    auto low = std::make_shared<engine::AudioClipData>();
    low->samples.assign(10, -0.9f);
    for (int i = 0; i < 4; ++i)
        AddPlayer(low);
    EXPECT_FLOAT_EQ(Mix(1)[0], -1.0f);
}

TEST_F(SoundMixerTest, ClipAtHalfTheRatePlaysEachSampleTwice) {
    SoundPlayer& player = AddPlayer(Ramp(10, kRate / 2));
    const std::vector<float> out = Mix(20);
    EXPECT_FLOAT_EQ(out[0], 0.001f);
    EXPECT_FLOAT_EQ(out[1], 0.001f);
    EXPECT_FLOAT_EQ(out[19], 0.010f);
    EXPECT_FALSE(player.IsPlaying());
}

TEST_F(SoundMixerTest, PlayerWithoutAClipFinishesUnlessLooping) {
    SoundPlayer& none = AddPlayer(nullptr);
    SoundPlayer& empty = AddPlayer(std::make_shared<engine::AudioClipData>());
    SoundPlayer& looping = AddPlayer(nullptr, true);
    Mix(4);
    EXPECT_FALSE(none.IsPlaying());
    EXPECT_FALSE(empty.IsPlaying());
    EXPECT_TRUE(looping.IsPlaying());
}

}  // namespace
