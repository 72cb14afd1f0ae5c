#pragma once
#include <cstdint>
#include <optional>

#include "engine/scene/component.hpp"
#include "replay/replay.hpp"

class ControlGame;

/// Records every game of the scene as a replay: how it started (the piece generator, the
/// settings that change play, a resumed game's saved state), each command with its step (a
/// play setting changed during the game too), and how it ended. Steps count the game steps in which
/// game time ran, so pauses, menus and advertisements take none. A finished game's replay goes to
/// the store's replay table.
class GameRecorder : public engine::Component {
public:
    /// Finished replays go to the store's replay table; a scene that replays one turns it off.
    bool archive = true;

    void OnCreate() override;
    void OnStart() override;
    /// At the end of every step: counts it when game time ran, and ends a game won in it.
    void OnLateUpdate() override;
    /// A step a window skipped is a game step too when game time ran in it.
    void OnSkippedSteps(int64_t steps) override;
    bool TakesLateStep() const override { return true; }

    bool Recording() const { return recording_; }
    /// Game steps of the game being recorded, or of the last one.
    int64_t Steps() const { return current_.steps; }
    /// The game being recorded, or the last one recorded.
    const Replay& Current() const { return current_; }
    /// The replay of the last game that ended, if one has.
    const std::optional<Replay>& LastFinished() const { return finished_; }

    /// Ends the game being recorded here and now (the program quits during it).
    void EndNow();

private:
    void GameStarting();
    void GameStarted();
    void Record(const GameCommand& command);
    void OnLost();
    void OnWin();
    void OnGameOver();
    void Finish(ReplayEnding ending);

    Replay current_;
    Replay starting_;  ///< the start of the game StartGame is building
    std::optional<Replay> finished_;
    bool recording_ = false;
    bool lost_ = false;     ///< the game has been lost and not revived
    bool wonNow_ = false;   ///< the missions were done in the step or the command now running
    bool outside_ = false;  ///< the game plays a level from outside the series
};
