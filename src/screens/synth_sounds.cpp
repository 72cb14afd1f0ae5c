#include "screens/synth_sounds.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

struct Note {
    double frequency;  ///< Hz; 0 is a rest
    double seconds;
};

// A soft square-ish tone with a short attack and an exponential decay.
void AppendNote(std::vector<float>& out, Note note, float volume) {
    const int count = static_cast<int>(note.seconds * kRate);
    for (int i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double envelope = std::min(1.0, t / 0.005) * std::exp(-3.0 * t / note.seconds);
        double wave = 0.0;
        if (note.frequency > 0.0) {
            const double phase = 2.0 * kPi * note.frequency * t;
            wave =
                0.7 * std::sin(phase) + 0.2 * std::sin(3.0 * phase) + 0.1 * std::sin(5.0 * phase);
        }
        out.push_back(static_cast<float>(wave * envelope * volume));
    }
}

size_t NoteFrames(Note note) {
    return static_cast<size_t>(static_cast<int>(note.seconds * kRate));
}

// The clip's length is known at once; its samples are made when it first plays. A note
// repeated in a tune is made once.
engine::AudioClip MakeClip(const char* name, std::vector<Note> notes, float volume) {
    size_t frames = 0;
    for (const Note& note : notes)
        frames += NoteFrames(note);
    auto synthesis = [notes = std::move(notes), volume, frames] {
        std::vector<float> samples;
        samples.reserve(frames);
        std::map<std::pair<double, double>, std::pair<size_t, size_t>> made;  // at, count
        for (const Note& note : notes) {
            const auto [found, fresh] =
                made.try_emplace({note.frequency, note.seconds}, samples.size(), 0);
            if (fresh) {
                AppendNote(samples, note, volume);
                found->second.second = samples.size() - found->second.first;
            } else {
                const auto [start, count] = found->second;
                const size_t at = samples.size();
                samples.resize(at + count);
                std::copy_n(samples.begin() + static_cast<std::ptrdiff_t>(start), count,
                            samples.begin() + static_cast<std::ptrdiff_t>(at));
            }
        }
        return samples;
    };
    return std::make_shared<const engine::AudioClipData>(name, kRate, frames, std::move(synthesis));
}

// A short major-key tune for the menus and play: one bar of melody, repeated by the
// looping player that plays it.
engine::AudioClip MakeMusic() {
    const std::vector<double> melody = {659.3, 523.3, 587.3, 493.9, 523.3, 440.0, 493.9, 392.0,
                                        440.0, 523.3, 659.3, 587.3, 523.3, 493.9, 440.0, 0.0};
    std::vector<Note> notes;
    for (double frequency : melody)
        notes.push_back({frequency, 0.25});
    return MakeClip("music", notes, 0.18f);
}

}  // namespace

GameSounds MakeGameSounds() {
    GameSounds sounds;
    sounds.win =
        MakeClip("win", {{523.3, 0.12}, {659.3, 0.12}, {784.0, 0.12}, {1046.5, 0.35}}, 0.5f);
    sounds.lost = MakeClip("lost", {{392.0, 0.18}, {329.6, 0.18}, {261.6, 0.4}}, 0.5f);
    sounds.gameOver = MakeClip("gameOver", {{261.6, 0.25}, {196.0, 0.25}, {130.8, 0.6}}, 0.5f);
    sounds.destroyRow = MakeClip("destroyRow", {{880.0, 0.08}, {1318.5, 0.16}}, 0.4f);
    sounds.rotate = MakeClip("rotate", {{660.0, 0.05}}, 0.3f);
    sounds.down = MakeClip("down", {{220.0, 0.04}}, 0.25f);
    sounds.music = MakeMusic();
    return sounds;
}
