#pragma once
#include <SDL.h>

#include <string>
#include <vector>

namespace engine {
class Scene;
}

namespace engine::sdl {

/// Whether a sound output can be there at all: a sound card, a sound server's socket, or a
/// driver or server named in the environment. Where none can, the audio libraries are not
/// started (they would fail anyway, after milliseconds and a megabyte of their own).
bool SoundOutputMayExist();

/// The sound device, fed from the main thread once a frame through SDL's audio queue, so the
/// audio thread never touches the scene. Without a device the players still advance in real
/// time, silently.
class AudioOutput {
public:
    AudioOutput() = default;
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;
    ~AudioOutput();

    /// Opens the default device (mono float at 44.1 kHz; SDL converts for the hardware).
    /// On failure stays silent and returns why; empty on success.
    std::string Open();
    /// Closes the device; the output is silent from then on.
    void Close();
    bool IsOpen() const { return device_ != 0; }
    int SampleRate() const { return sampleRate_; }

    /// Mixes the playing players and queues enough to keep `leadSeconds` of sound ahead of
    /// the device (nothing when none plays); silent, it mixes `elapsedSeconds` of sound and
    /// drops it.
    void Feed(const Scene& scene, double leadSeconds, double elapsedSeconds);
    /// Seconds of sound queued and not yet played.
    double QueuedSeconds() const;
    /// Seconds until the queue, kept `leadSeconds` ahead, has run half down and wants the
    /// next Feed; infinity while nothing plays or without a device.
    double SecondsUntilFeed(double leadSeconds) const;

private:
    bool subsystem_ = false;
    SDL_AudioDeviceID device_ = 0;
    int sampleRate_ = 44100;
    std::vector<float> buffer_;
    bool playing_ = false;  // the last mix had a player in it
};

}  // namespace engine::sdl
