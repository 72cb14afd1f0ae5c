#pragma once
#include <vector>

namespace engine {
class Scene;
}

namespace engine::web {

/// The page's sound: the playing sound players mixed on the main thread, as on the desktop,
/// and handed to Web Audio once a frame. Until a first touch or key lets the page play
/// sound, the players still advance in real time, silently.
class WebAudio {
public:
    WebAudio();

    /// Keeps `leadSeconds` of sound scheduled ahead; silent, mixes `elapsedSeconds` of
    /// sound and drops it.
    void Feed(const Scene& scene, double leadSeconds, double elapsedSeconds);

private:
    std::vector<float> buffer_;
};

}  // namespace engine::web
