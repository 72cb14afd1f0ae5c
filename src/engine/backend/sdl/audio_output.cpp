#include "engine/backend/sdl/audio_output.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>

#include "engine/audio/sound_mixer.hpp"

namespace engine::sdl {

namespace {

// The most sound one frame may mix: a long stall must not queue seconds of latency.
constexpr double kMaxLeadSeconds = 0.25;

// Without a sound device the audio libraries that SDL loads (ALSA above all) print their own
// errors on standard error; the caller reports the failure in one line of the game's log.
class QuietStandardError {
public:
    QuietStandardError() {
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && nowhere >= 0) dup2(nowhere, STDERR_FILENO);
        if (nowhere >= 0) close(nowhere);
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;
    ~QuietStandardError() {
        std::fflush(stderr);
        if (saved_ < 0) return;
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }

private:
    int saved_ = -1;
};

}  // namespace

bool SoundOutputMayExist() {
#if defined(__linux__)
    // A driver or server the user named is tried whatever is found here.
    if (std::getenv("SDL_AUDIODRIVER") != nullptr || std::getenv("PULSE_SERVER") != nullptr)
        return true;
    namespace fs = std::filesystem;
    std::error_code error;
    if (!fs::is_empty("/dev/snd", error) && !error) return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime == nullptr) return false;
    for (const char* server : {"pulse/native", "pipewire-0"}) {
        if (fs::exists(fs::path(runtime) / server, error)) return true;
    }
    return false;
#else
    return true;
#endif
}

AudioOutput::~AudioOutput() {
    Close();
}

void AudioOutput::Close() {
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    device_ = 0;
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystem_ = false;
}

std::string AudioOutput::Open() {
    if (!SoundOutputMayExist()) return "no sound card and no sound server";
    const QuietStandardError quiet;
    if (!subsystem_) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return SDL_GetError();
        subsystem_ = true;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = sampleRate_;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 1;
    wanted.samples = 512;
    SDL_AudioSpec obtained{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device_ == 0) {
        std::string error = SDL_GetError();
        // Stopped at once: the audio driver's device watch would wake the program for nothing.
        Close();
        return error;
    }
    SDL_PauseAudioDevice(device_, 0);
    return {};
}

double AudioOutput::QueuedSeconds() const {
    if (device_ == 0) return 0.0;
    return static_cast<double>(SDL_GetQueuedAudioSize(device_)) /
           (sizeof(float) * static_cast<double>(sampleRate_));
}

double AudioOutput::SecondsUntilFeed(double leadSeconds) const {
    if (device_ == 0 || !playing_) return std::numeric_limits<double>::infinity();
    return std::max(QueuedSeconds() - std::min(leadSeconds, kMaxLeadSeconds) / 2.0, 0.0);
}

void AudioOutput::Feed(const Scene& scene, double leadSeconds, double elapsedSeconds) {
    const double seconds = device_ != 0 ? std::min(leadSeconds, kMaxLeadSeconds) - QueuedSeconds()
                                        : std::min(elapsedSeconds, kMaxLeadSeconds);
    if (seconds <= 0.0) return;
    const auto count = static_cast<size_t>(std::lround(seconds * sampleRate_));
    if (count == 0) return;
    if (device_ == 0) return AdvanceSoundPlayers(scene, sampleRate_, count);
    buffer_.resize(count);
    playing_ = MixSoundPlayers(scene, sampleRate_, buffer_);
    // Silence is not queued: with nothing playing the queue runs dry and the loop sleeps.
    if (playing_)
        SDL_QueueAudio(device_, buffer_.data(), static_cast<Uint32>(count * sizeof(float)));
}

}  // namespace engine::sdl
