#include "engine/audio/sound_mixer.hpp"

#include <algorithm>
#include <cmath>

#include "engine/audio/sound.hpp"
#include "engine/scene/scene.hpp"

namespace engine {

namespace {

// Adds the player into out; false when a one-shot clip ran out.
bool AddPlayer(SoundPlayer& player, int sampleRate, std::span<float> out) {
    const std::vector<float>& samples = player.clip->samples;
    const size_t length = samples.size();
    const float volume = std::max(player.volume, 0.0f);
    size_t& position = player.Position();
    if (position >= length) {
        if (!player.loop) return false;
        position %= length;
    }
    // Clips made at another rate are stepped through at their own pace (nearest sample).
    const double step = static_cast<double>(player.clip->sampleRate) / sampleRate;
    double cursor = static_cast<double>(position);
    for (float& sample : out) {
        auto index = static_cast<size_t>(cursor);
        if (index >= length) {
            if (!player.loop) {
                position = length;
                return false;
            }
            cursor = std::fmod(cursor, static_cast<double>(length));
            index = std::min(static_cast<size_t>(cursor), length - 1);
        }
        sample += samples[index] * volume;
        cursor += step;
    }
    position = static_cast<size_t>(cursor);
    if (position < length) return true;
    if (!player.loop) return false;
    position %= length;
    return true;
}

}  // namespace

void MixSoundPlayers(const Scene& scene, int sampleRate, std::span<float> out) {
    std::fill(out.begin(), out.end(), 0.0f);
    if (sampleRate <= 0) return;
    scene.ForEach<SoundPlayer>([&](SoundPlayer& player) {
        if (!player.IsPlaying() || !player.IsActive()) return;
        if (!player.clip || player.clip->samples.empty() || player.clip->sampleRate <= 0) {
            if (!player.loop) player.Finish();
            return;
        }
        if (!AddPlayer(player, sampleRate, out)) player.Finish();
    });
    for (float& sample : out)
        sample = std::clamp(sample, -1.0f, 1.0f);
}

}  // namespace engine
