#include "engine/backend/web/web_audio.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/audio/sound_mixer.hpp"
#include "engine/backend/web/js_bridge.hpp"

namespace engine::web {

namespace {

// A stalled frame (a hidden tab coming back) moves silent players on by at most this much.
constexpr double kMaxSilentSeconds = 0.25;
// A sound that begins is scheduled whole, up to this long (no sound of the game is).
constexpr double kMaxStartingSeconds = 10.0;

size_t Samples(double seconds, int rate) {
    return seconds > 0.0 ? static_cast<size_t>(std::lround(seconds * rate)) : 0;
}

}  // namespace

WebAudio::WebAudio() {
    boxfall_audio_start();
}

void WebAudio::Feed(const Scene& scene, double leadSeconds, double elapsedSeconds) {
    const double queued = boxfall_audio_queued();
    const int rate = boxfall_audio_rate();
    if (rate <= 0) return;
    // Until the page may play sound, the players only move on.
    if (queued < 0.0) {
        playing_ = false;
        const size_t count = Samples(std::min(elapsedSeconds, kMaxSilentSeconds), rate);
        if (count > 0) AdvanceSoundPlayers(scene, rate, count);
        return;
    }
    // A sound that begins now is heard at once, whole, over what is queued: the queue may
    // then run far ahead, and the page wakes seldom to feed it.
    const size_t starting =
        std::min(StartingSamples(scene, rate), Samples(kMaxStartingSeconds, rate));
    if (starting > 0) {
        buffer_.resize(starting);
        if (MixSoundPlayers(scene, rate, buffer_, MixPart::Starting))
            boxfall_audio_push(buffer_.data(), static_cast<int>(starting), 1);
    }
    const size_t count = Samples(leadSeconds - queued, rate);
    if (count == 0) return;
    buffer_.resize(count);
    const bool mixed = MixSoundPlayers(scene, rate, buffer_, MixPart::Going);
    // What stopped stops now, not when the queue runs out.
    if (playing_ && !mixed) boxfall_audio_drop_queued();
    playing_ = mixed;
    // Silence is not scheduled: with nothing playing the queue runs dry and the loop sleeps.
    if (playing_) boxfall_audio_push(buffer_.data(), static_cast<int>(count), 0);
}

double WebAudio::SecondsUntilFeed(double leadSeconds) const {
    const double queued = boxfall_audio_queued();
    if (!playing_ || queued < 0.0) return std::numeric_limits<double>::infinity();
    return std::max(queued - leadSeconds / 2.0, 0.0);
}

}  // namespace engine::web
