#pragma once
#include <vector>

namespace engine {
class Scene;
}

namespace engine::web {

/// The page's sound: the playing sound players mixed on the main thread, as on the desktop,
/// and handed to Web Audio. What is going (music) is queued well ahead; a sound that begins is
/// mixed whole and played at once over the queue. Until a first touch or key lets the page
/// play sound, the players still advance in real time, silently.
class WebAudio {
public:
    WebAudio();

    /// Keeps `leadSeconds` of sound scheduled ahead (nothing when none plays); silent, it
    /// advances the players by `elapsedSeconds` of sound.
    void Feed(const Scene& scene, double leadSeconds, double elapsedSeconds);
    /// Seconds until the sound scheduled, kept `leadSeconds` ahead, has run half down and
    /// wants the next Feed; infinity while nothing plays or the page may not play sound.
    double SecondsUntilFeed(double leadSeconds) const;

private:
    std::vector<float> buffer_;
    bool playing_ = false;  // the last mix had a player in it
};

}  // namespace engine::web
