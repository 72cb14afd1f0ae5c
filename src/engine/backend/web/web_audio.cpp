#include "engine/backend/web/web_audio.hpp"

#include <algorithm>
#include <cmath>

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
    if (!playing) return AdvanceSoundPlayers(scene, rate, count);
    buffer_.resize(count);
    MixSoundPlayers(scene, rate, buffer_);
    boxfall_audio_push(buffer_.data(), static_cast<int>(count));
}

}  // namespace engine::web
