#include "engine/backend/web/web_audio.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/audio/sound_mixer.hpp"
#include "engine/backend/web/js_bridge.hpp"

namespace engine::web {

namespace {

// A stalled frame (a hidden tab coming back) mixes at most this much.
constexpr double kMaxSeconds = 0.25;

}  // namespace

WebAudio::WebAudio() {
    boxfall_audio_start();
}

void WebAudio::Feed(const Scene& scene, double leadSeconds, double elapsedSeconds) {
    const double queued = boxfall_audio_queued();
    const bool playing = queued >= 0.0;
    const int rate = boxfall_audio_rate();
    const double seconds = std::min(playing ? leadSeconds - queued : elapsedSeconds, kMaxSeconds);
    if (!(seconds > 0.0) || rate <= 0) return;
    const auto count = static_cast<size_t>(std::lround(seconds * rate));
    if (count == 0) return;
    // Until the page may play sound, the players only move on.
    if (!playing) {
        playing_ = false;
        return AdvanceSoundPlayers(scene, rate, count);
    }
    buffer_.resize(count);
    playing_ = MixSoundPlayers(scene, rate, buffer_);
    // Silence is not scheduled: with nothing playing the queue runs dry and the loop sleeps.
    if (playing_) boxfall_audio_push(buffer_.data(), static_cast<int>(count));
}

double WebAudio::SecondsUntilFeed(double leadSeconds) const {
    const double queued = boxfall_audio_queued();
    if (!playing_ || queued < 0.0) return std::numeric_limits<double>::infinity();
    return std::max(queued - leadSeconds / 2.0, 0.0);
}

}  // namespace engine::web
