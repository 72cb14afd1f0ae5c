#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/prefs/key_value_store.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"
#include "replay/replay.hpp"

class GameRecorder;

/// What playing a replay found.
struct ReplayVerdict {
    bool done = false;
    bool matched = false;
    int64_t step = 0;    ///< where the game first differed from the recording (or the end)
    std::string detail;  ///< what differed, for a person
};

/// The store a replay starts from: empty, or holding the saved game a resumed game resumed.
std::unique_ptr<engine::KeyValueStore> ReplayStore(const Replay& replay);

/// Plays a replay in a scene built over ReplayStore: Begin sets the game up as the recording
/// started it and starts it the way a player does; then the commands go in at their steps,
/// between two steps (BeforeStep) or inside one (OnUpdate), like the player's own. The
/// scene's recorder records the game again: every command's check and the end are compared
/// with the replay, and the first difference ends the playback.
class ReplayPlayer : public engine::Component {
public:
    /// Sets the game up and starts it; an error text when the scene cannot play the replay
    /// (its level is missing or another one), else empty.
    std::string Begin(Replay replay);
    /// Gives the commands due now; call before every step.
    void BeforeStep();
    /// Counts the step just run; call after every step.
    void AfterStep();
    void OnUpdate() override;

    const ReplayVerdict& Verdict() const { return verdict_; }
    const Replay& Playing() const { return replay_; }
    /// Game steps played so far.
    int64_t Steps() const;

private:
    void Give(const ReplayCommand& command);
    void Differ(int64_t step, std::string detail);
    void CheckEnd();

    Replay replay_;
    engine::Ref<GameRecorder> recorder_;
    size_t next_ = 0;
    int64_t lastSteps_ = 0;
    int idleSteps_ = 0;
    ReplayVerdict verdict_;
};
