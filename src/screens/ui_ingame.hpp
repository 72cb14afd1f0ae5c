#pragma once
#include <vector>

#include "engine/scene/component.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/math.hpp"
#include "engine/ui/widgets.hpp"
#include "playfield/control_game.hpp"

/// The in-game display: read-outs, mission icons, the in-game menus and the previews. It
/// keeps no game state; every operation reads its scene's ControlGame when called.
class UIIngame : public engine::Component {
public:
    engine::Ref<engine::GameObject> pauseMenu, levelIngame, lostMenu, winMenu, gameOverMenu,
        classicAndHardModeIngame, classicIngame;
    /// Mission icons indexed by MissonType value; absent entries are skipped.
    std::vector<engine::Ref<engine::GameObject>> mission1, mission2;
    BoxTemplates box;
    engine::Vec2 firstNextPos{};
    engine::Ref<engine::UIText> mission1Text, mission2Text, levelText, scoreText, bestText, speed,
        countTime;
    /// The mode's name over the board, the 3-2-1 before play goes on, the win card's summary.
    engine::Ref<engine::UIText> modeText, resumeCountText, winSummary;

    void OnCreate() override;
    void OnStart() override;

    // Read-outs.
    void DisplayLevel();
    void DisplayScore();
    void DisplayBest();
    void DisplayMission1();
    void DisplayMission2();
    void DisplaySpeed();
    void DisplayCount();
    void DisplayMode();
    /// Shows `left` big over the board; 0 hides it.
    void DisplayResumeCount(int left);

    // Menus.
    void DisplayPause(bool isPause);
    void OnRestart();
    void OnRevival();
    void OnLost();
    void OnWin();
    void OnGameOver();
    void OnReturnHome();

    // Previews.
    void SpawnPiece(PieceType type, Location pivot, bool isNext);
    /// One box of a `type` preview at `location`, in the next or hold colour.
    void SpawnHoldNext(Location location, bool isNext, PieceType type);
    /// Where a box of a `type` preview stands in its frame: some shapes sit half a cell over,
    /// each preview by its own piece.
    engine::Vec2 PosOfNextBox(Location location, PieceType type) const;

private:
    /// At most one in-game menu is on screen: a new one replaces the one before.
    void ShowMenu(const engine::Ref<engine::GameObject>& menu);
};
