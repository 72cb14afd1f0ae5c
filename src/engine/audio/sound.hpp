#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/component.hpp"

namespace engine {

/// A mono clip of float samples in [-1, 1]. A synthesised one knows its length at once and
/// makes its samples the first time they are read: making sounds is no start-up work.
class AudioClipData {
public:
    using Synthesis = std::function<std::vector<float>()>;

    AudioClipData() = default;
    AudioClipData(std::string name, int sampleRate, std::vector<float> samples)
        : name_(std::move(name)),
          sampleRate_(sampleRate),
          frames_(samples.size()),
          samples_(std::move(samples)) {}
    /// `frames` samples, made by `synthesis` when first read.
    AudioClipData(std::string name, int sampleRate, size_t frames, Synthesis synthesis)
        : name_(std::move(name)),
          sampleRate_(sampleRate),
          frames_(frames),
          synthesis_(std::move(synthesis)) {}

    const std::string& Name() const { return name_; }
    int SampleRate() const { return sampleRate_; }
    size_t Frames() const { return frames_; }
    float Length() const {
        return sampleRate_ > 0 ? static_cast<float>(frames_) / static_cast<float>(sampleRate_)
                               : 0.0f;
    }
    /// The samples (Frames() of them), synthesised now if they were not yet. Main thread only.
    const std::vector<float>& Samples() const {
        if (synthesis_) {
            samples_ = synthesis_();
            samples_.resize(frames_);
            synthesis_ = nullptr;
        }
        return samples_;
    }

private:
    std::string name_;
    int sampleRate_ = 44100;
    size_t frames_ = 0;
    mutable std::vector<float> samples_;
    mutable Synthesis synthesis_;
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
