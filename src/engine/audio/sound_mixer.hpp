#pragma once
#include <cstddef>
#include <span>

namespace engine {

class Scene;

/// Which playing players a mix takes: all, only the one-shot players that have not begun
/// (`Starting`: a backend that schedules each of them whole, at once, over what it queued),
/// or all but those (`Going`).
enum class MixPart { All, Starting, Going };

/// Fills `out` (mono, `sampleRate` samples a second) with the sum of the playing sound
/// players of `part` whose object is active in the hierarchy, advancing each one's read
/// position: a looping player wraps to its start, any other finishes at its clip's end. The
/// sum is clipped to [-1, 1]. Runs on the main thread: the audio device only receives the
/// result. Returns whether any player was mixed in.
bool MixSoundPlayers(const Scene& scene, int sampleRate, std::span<float> out,
                     MixPart part = MixPart::All);
/// Samples at `sampleRate` that the longest of the Starting players lasts; 0 when none.
size_t StartingSamples(const Scene& scene, int sampleRate);
/// Advances every player as mixing `count` samples would, without making or reading any
/// sample: for a game nobody can hear.
void AdvanceSoundPlayers(const Scene& scene, int sampleRate, size_t count);

}  // namespace engine
