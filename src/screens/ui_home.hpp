#pragma once
#include "engine/scene/component.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/widgets.hpp"
#include "playfield/game_types.hpp"

/// The home screen: the mode buttons and the way back from the level list.
class UIHome : public engine::Component {
public:
    engine::Ref<engine::GameObject> ChangeLevel;  ///< the level select panel
    engine::Ref<engine::GameObject> Content;      ///< the level list's content (AddLevelView)
    engine::Ref<engine::GameObject> Home;         ///< the home panel (has an Animator)
    /// Under the endless mode buttons: the mode's best and the score of a game to resume.
    engine::Ref<engine::UIText> hardModeCaption, classicCaption;
    engine::Ref<engine::UIText> lockedHint;  ///< on the level list, after a tap on a lock

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    /// Says on the level list for a moment that a locked level must wait.
    void ShowLockedHint();
    /// Bound to the three mode buttons: 0 Level, 1 HardMode, 2 Classic.
    void ChangeMode(int32_t mode);
    void BackToChangeMode();
    /// What a player's taps do to start a game: the mode's button, and in Level mode then the
    /// level's cell (`level` from 1).
    void StartAs(GameMode mode, int32_t level);

private:
    engine::Routine HideHintLater();
    engine::RoutineHandle hint;
};
