#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/component.hpp"

namespace engine {

/// A mono clip of float samples in [-1, 1].
struct AudioClipData {
    std::string name;
    int sampleRate = 44100;
    std::vector<float> samples;
    float Length() const {
        return sampleRate > 0 ? static_cast<float>(samples.size()) / static_cast<float>(sampleRate)
                              : 0.0f;
    }
};
using AudioClip = std::shared_ptr<const AudioClipData>;

/// Plays one clip; the backend mixes every playing player that is active in the hierarchy.
class SoundPlayer : public Component {
public:
    AudioClip clip;
    bool loop = false;
    bool playOnStart = false;  ///< starts on the first frame (music)
    float volume = 1.0f;

    void OnStart() override {
        if (playOnStart) Play();
    }

    void Play() {
        playing_ = true;
        position_ = 0;
        ++playCount_;
    }
    void Stop() { playing_ = false; }
    bool IsPlaying() const { return playing_; }
    float ClipLength() const { return clip ? clip->Length() : 0.0f; }
    int PlayCount() const { return playCount_; }

    /// The backend's read position in samples.
    size_t& Position() { return position_; }
    void Finish() { playing_ = false; }

private:
    bool playing_ = false;
    size_t position_ = 0;
    int playCount_ = 0;
};

}  // namespace engine
