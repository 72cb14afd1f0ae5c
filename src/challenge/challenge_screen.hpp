#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "challenge/challenge.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/widgets.hpp"
#include "playfield/play_settings.hpp"
#include "replay/replay.hpp"

class GameRecorder;

/// A challenge in the player's own scene: its card (the missions, what the computer player
/// and the sender did), its game from the link's start of the pieces, and the sender's replay
/// to watch first. The games are Level games of an outside level: they unlock nothing and
/// touch no saved game.
class ChallengeScreen : public engine::Component {
public:
    engine::Ref<engine::GameObject> card;
    engine::Ref<engine::UIText> title;
    std::array<engine::Ref<engine::UIText>, 2> missions;
    /// "COMPUTER: won in 23 pieces", "SENDER: won with 412 points in 1:23".
    std::array<engine::Ref<engine::UIText>, 2> records;
    engine::Ref<engine::GameObject> watchButton;
    /// On the home panel: why a link opened nothing.
    engine::Ref<engine::UIText> notice;

    void OnCreate() override;
    void OnStart() override;
    /// Gives a watched replay's commands that belong inside a step.
    void OnUpdate() override;
    /// Gives a watched replay's commands between steps, at the end of the step before them.
    void OnLateUpdate() override;
    bool TakesLateStep() const override { return true; }

    /// Reads a link and shows its card; else the reason it opens nothing, on the home panel
    /// too. Returns that reason, empty when the card opened.
    std::string OpenLink(std::string_view link);
    void Open(challenge::Challenge challenge);
    /// The card's PLAY: the challenge's game, from its start.
    void Play();
    /// The card's WATCH: the sender's game plays itself; the player's controls give nothing
    /// to it, and the pause control stops it.
    void Watch();
    void Close();
    bool IsOpen() const;
    bool Watching() const { return watching_; }
    /// Whether the last watched replay reached the state its sender's game ended in; nothing
    /// before a watch has played to its end.
    std::optional<bool> WatchMatched() const { return watchMatched_; }
    const std::optional<challenge::Challenge>& Current() const { return current_; }

private:
    void StartGame(uint64_t start);
    void GiveDue(bool inStep);
    void StopWatching();
    void OnReturnHome();
    engine::Routine BackToCardLater();
    engine::Routine HideNoticeLater();
    int64_t WatchedSteps() const;

    std::optional<challenge::Challenge> current_;
    bool watching_ = false;
    bool watchEnded_ = false;
    std::optional<bool> watchMatched_;
    size_t next_ = 0;
    engine::Ref<GameRecorder> recorder_;
    // The player's own settings, put back when a watched game ends.
    PlaySettings playerSettings_;
    PlayTimings playerTimings_;
    engine::RoutineHandle noticeHide_;
};

/// What the card's second record line says of a sender's game: "SENDER: won with 412 points in
/// 1:23", "SENDER: 300 points, lost after 2:05".
std::string SenderLine(const Replay& replay);
