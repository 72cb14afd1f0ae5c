#pragma once
#include <cstddef>
#include <span>

namespace engine {

class Scene;

/// Fills `out` (mono, `sampleRate` samples a second) with the sum of every playing sound
/// player whose object is active in the hierarchy, advancing each one's read position: a
/// looping player wraps to its start, any other finishes at its clip's end. The sum is
/// clipped to [-1, 1]. Runs on the main thread: the audio device only receives the result.
/// Returns whether any player was mixed in.
bool MixSoundPlayers(const Scene& scene, int sampleRate, std::span<float> out);
/// Advances every player as mixing `count` samples would, without making or reading any
/// sample: for a game nobody can hear.
void AdvanceSoundPlayers(const Scene& scene, int sampleRate, size_t count);

}  // namespace engine
