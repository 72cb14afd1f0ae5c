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

// Used for the output and, by default, for the clips, so that one output sample takes one clip
// sample unless a test asks for another rate.
constexpr int kRate = 44100;

// A clip whose sample i is (i + 1) / 1000, so the mixed value tells which sample played.
AudioClip Ramp(size_t length, int rate = kRate) {
    std::vector<float> samples;
    for (size_t i = 0; i < length; ++i)
        samples.push_back(static_cast<float>(i + 1) / 1000.0f);
    return std::make_shared<engine::AudioClipData>("ramp", rate, std::move(samples));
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
        // The buffer starts at a value no mix can give. The checks for silence thus also prove
        // that the mixer overwrites what was there.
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

    // The first call used samples 0 to 59, so 40 are left: they fill out[0] to out[39], and the
    // rest of the buffer is silence.
    out = Mix(60);
    EXPECT_FLOAT_EQ(out[0], 0.061f);
    EXPECT_FLOAT_EQ(out[39], 0.100f);
    EXPECT_FLOAT_EQ(out[40], 0.0f);
    EXPECT_FALSE(player.IsPlaying());
    // Playing a finished player again begins at the first sample, not at the old end.
    player.Play();
    EXPECT_FLOAT_EQ(Mix(1)[0], 0.001f);
}

TEST_F(SoundMixerTest, ClipEndingExactlyAtTheBufferEndFinishesAtOnce) {
    SoundPlayer& player = AddPlayer(Ramp(50));
    Mix(50);
    // The player must be finished after the very call that used its last sample, without needing
    // another one to notice.
    EXPECT_FALSE(player.IsPlaying());
}

TEST_F(SoundMixerTest, LoopingPlayerWrapsAndKeepsPlaying) {
    SoundPlayer& player = AddPlayer(Ramp(100), true);
    // 250 samples are two full passes of 100 and half of a third. The wrap falls inside the buffer
    // without a gap, and the position ends at 50.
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
    // Silence here is a pause: the player still counts as playing and its position stays at 0, so
    // it later begins at its first sample.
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

// Synthesis is no start-up work: a made clip's length is known at once, its samples are made
// when it first plays, once, and hold what the synthesis made, cut to that length.
TEST_F(SoundMixerTest, ASynthesisedClipIsMadeWhenItFirstPlaysAndOnlyOnce) {
    int made = 0;
    // The declared length is 4 while the synthesis returns 5 samples, so the cut to the declared
    // length can be seen.
    auto clip = std::make_shared<engine::AudioClipData>("made", kRate, 4, [&made] {
        ++made;
        return std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f, 0.5f};
    });
    // The length in seconds needs just the declared count and the rate, so asking for it does not
    // run the synthesis.
    EXPECT_FLOAT_EQ(clip->Length(), 4.0f / kRate);
    SoundPlayer& player = AddPlayer(clip);
    EXPECT_EQ(made, 0) << "not made by being set on a player";
    EXPECT_FLOAT_EQ(Mix(2)[1], 0.2f);
    EXPECT_EQ(made, 1);
    // Two samples are already used. These three are the third, the fourth and silence.
    const std::vector<float> rest = Mix(3);
    EXPECT_FLOAT_EQ(rest[1], 0.4f);
    EXPECT_FLOAT_EQ(rest[2], 0.0f) << "the fifth sample is past the clip's length";
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_EQ(made, 1);
}

// Where nothing can be heard, players move on exactly as mixing moves them, looping or
// finishing, but no clip is synthesised for it.
TEST_F(SoundMixerTest, AdvancingMovesPlayersAsMixingDoesWithoutMakingTheirSamples) {
    int made = 0;
    auto unheard = std::make_shared<engine::AudioClipData>("made", kRate, 100, [&made] {
        ++made;
        return std::vector<float>(100, 0.5f);
    });
    SoundPlayer& oneShot = AddPlayer(unheard);
    SoundPlayer& looping = AddPlayer(Ramp(70), true);
    SoundPlayer& slow = AddPlayer(Ramp(100, kRate / 2));
    engine::AdvanceSoundPlayers(scene, kRate, 60);
    EXPECT_EQ(oneShot.Position(), 60u);
    EXPECT_EQ(looping.Position(), 60u);
    // At half the output rate, 60 output samples use up 30 of the clip's.
    EXPECT_EQ(slow.Position(), 30u);
    engine::AdvanceSoundPlayers(scene, kRate, 60);
    EXPECT_FALSE(oneShot.IsPlaying());
    // Two advances make 120, and 120 - 70 = 50. The one-shot's 100 samples are used up by then, so
    // it has finished.
    EXPECT_EQ(looping.Position(), 50u) << "wrapped";
    EXPECT_TRUE(looping.IsPlaying());
    EXPECT_EQ(slow.Position(), 60u);
    EXPECT_EQ(made, 0);
    // The looping player is at position 50 and gives 0.051, the slow one at 60 and gives 0.061.
    // The finished one-shot adds nothing, so its clip still need not be made.
    EXPECT_FLOAT_EQ(Mix(1)[0], 0.051f + 0.061f) << "mixing goes on from there";
}

TEST_F(SoundMixerTest, PlayersAddUpWithTheirVolumesAndTheSumIsClipped) {
    auto loud = std::make_shared<engine::AudioClipData>("loud", kRate, std::vector(10, 0.6f));
    AddPlayer(loud).volume = 0.5f;
    EXPECT_FLOAT_EQ(Mix(1)[0], 0.3f);
    AddPlayer(loud);
    AddPlayer(loud);
    // 0.3 + 0.6 + 0.6 = 1.5, limited to 1. The four low players then bring the sum to 1.5 - 3.6 =
    // -2.1, limited to -1. The limit applies to the sum, not to each player.
    EXPECT_FLOAT_EQ(Mix(1)[0], 1.0f);
    auto low = std::make_shared<engine::AudioClipData>("low", kRate, std::vector(10, -0.9f));
    for (int i = 0; i < 4; ++i)
        AddPlayer(low);
    EXPECT_FLOAT_EQ(Mix(1)[0], -1.0f);
}

TEST_F(SoundMixerTest, ClipAtHalfTheRatePlaysEachSampleTwice) {
    SoundPlayer& player = AddPlayer(Ramp(10, kRate / 2));
    // Output sample i takes clip sample i / 2, rounded down, with no blending between neighbours.
    // Ten clip samples therefore fill all 20 places and the player finishes.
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
    // A loop has no end to reach, so this player goes on even with nothing to play, and the mix
    // must still return.
    EXPECT_TRUE(looping.IsPlaying());
}

}  // namespace

// The page schedules a sound that begins whole, at once, apart from what it has queued: the
// two parts of a mix together are the whole mix.
TEST_F(SoundMixerTest, AStartingOneShotMixesApartFromWhatIsGoing) {
    SoundPlayer& music = AddPlayer(Ramp(50), true);
    Mix(10);  // the music is going
    SoundPlayer& effect = AddPlayer(Ramp(30, kRate / 2));
    EXPECT_EQ(engine::StartingSamples(scene, kRate), 60u) << "a clip at half the rate lasts twice";

    std::vector<float> starting(60, 9.0f);
    EXPECT_TRUE(MixSoundPlayers(scene, kRate, starting, engine::MixPart::Starting));
    EXPECT_FLOAT_EQ(starting[0], 0.001f) << "the effect alone";
    EXPECT_FLOAT_EQ(starting[59], 0.030f);
    EXPECT_FALSE(effect.IsPlaying()) << "scheduled whole, it has ended for the mixer";
    EXPECT_EQ(music.Position(), 10u) << "the music is not part of it";
    EXPECT_EQ(engine::StartingSamples(scene, kRate), 0u);

    std::vector<float> going(5, 9.0f);
    EXPECT_TRUE(MixSoundPlayers(scene, kRate, going, engine::MixPart::Going));
    EXPECT_FLOAT_EQ(going[0], 0.011f) << "the music goes on where it was";
    music.Stop();
    EXPECT_FALSE(MixSoundPlayers(scene, kRate, going, engine::MixPart::Going));
}
