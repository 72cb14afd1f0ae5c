#include "engine/audio/sound_mixer.hpp"

#include <algorithm>
#include <cmath>

#include "engine/audio/sound.hpp"
#include "engine/scene/scene.hpp"

namespace engine {

namespace {

// Moves the player on by `count` samples, adding them into `out` unless it is empty (nobody
// hears them: the clip's samples are then neither made nor read); false when a one-shot clip
// ran out.
bool AddPlayer(SoundPlayer& player, int sampleRate, size_t count, std::span<float> out) {
    const std::vector<float>* samples = out.empty() ? nullptr : &player.clip->Samples();
    const size_t length = player.clip->Frames();
    const float volume = std::max(player.volume, 0.0f);
    size_t& position = player.Position();
    if (position >= length) {
        if (!player.loop) return false;
        position %= length;
    }
    // Clips made at another rate are stepped through at their own pace (nearest sample).
    const double step = static_cast<double>(player.clip->SampleRate()) / sampleRate;
    double cursor = static_cast<double>(position);
    for (size_t i = 0; i < count; ++i) {
        auto index = static_cast<size_t>(cursor);
        if (index >= length) {
            if (!player.loop) {
                position = length;
                return false;
            }
            cursor = std::fmod(cursor, static_cast<double>(length));
            index = std::min(static_cast<size_t>(cursor), length - 1);
        }
        if (samples != nullptr) out[i] += (*samples)[index] * volume;
        cursor += step;
    }
    position = static_cast<size_t>(cursor);
    if (position < length) return true;
    if (!player.loop) return false;
    position %= length;
    return true;
}

// A one-shot player that has not begun.
bool Starting(SoundPlayer& player) {
    return !player.loop && player.Position() == 0;
}

bool Takes(SoundPlayer& player, MixPart part) {
    return part == MixPart::All || (part == MixPart::Starting) == Starting(player);
}

// Every playing player of `part`, moved on by `count` samples into `out` (see AddPlayer).
bool RunPlayers(const Scene& scene, int sampleRate, size_t count, std::span<float> out,
                MixPart part) {
    if (sampleRate <= 0) return false;
    bool mixed = false;
    scene.ForEach<SoundPlayer>([&](SoundPlayer& player) {
        if (!player.IsPlaying() || !player.IsActive() || !Takes(player, part)) return;
        if (!player.clip || player.clip->Frames() == 0 || player.clip->SampleRate() <= 0) {
            if (!player.loop) player.Finish();
            return;
        }
        mixed = true;
        if (!AddPlayer(player, sampleRate, count, out)) player.Finish();
    });
    return mixed;
}

}  // namespace

bool MixSoundPlayers(const Scene& scene, int sampleRate, std::span<float> out, MixPart part) {
    std::fill(out.begin(), out.end(), 0.0f);
    const bool mixed = RunPlayers(scene, sampleRate, out.size(), out, part);
    for (float& sample : out)
        sample = std::clamp(sample, -1.0f, 1.0f);
    return mixed;
}

void AdvanceSoundPlayers(const Scene& scene, int sampleRate, size_t count) {
    RunPlayers(scene, sampleRate, count, {}, MixPart::All);
}

size_t StartingSamples(const Scene& scene, int sampleRate) {
    size_t longest = 0;
    scene.ForEach<SoundPlayer>([&](SoundPlayer& player) {
        if (!player.IsPlaying() || !player.IsActive() || !Starting(player) || !player.clip ||
            player.clip->SampleRate() <= 0) {
            return;
        }
        // Clips made at another rate are stepped through at their own pace.
        const double samples =
            static_cast<double>(player.clip->Frames()) * sampleRate / player.clip->SampleRate();
        longest = std::max(longest, static_cast<size_t>(std::ceil(samples)));
    });
    return longest;
}

}  // namespace engine
