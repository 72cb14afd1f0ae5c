#pragma once
#include "engine/scene/component.hpp"
#include "engine/ui/widgets.hpp"

/// One cell of the level list: its level number, the lock and the newest-level mark.
class LevelChange : public engine::Component {
public:
    int32_t level = 0;  ///< 1-based level number
    engine::Ref<engine::UIImage> theLock;
    engine::Ref<engine::UIImage> curLevel;
    engine::Ref<engine::UIText> levelText;
    engine::Ref<engine::UIImage> theDone;  ///< the mark of a level already won
    int32_t highLevel = 0;

    /// Called by the scroll list when it fills this cell with entry `lvValue` (0-based).
    void ScrollCellIndex(int32_t lvValue);
    /// Bound to the cell's button: starts the level when it is unlocked.
    void ChangeLevel() { Open(GetScene(), level); }
    /// What a cell of level number `level` does when tapped, in `scene`.
    static void Open(engine::Scene& scene, int32_t level);
    /// The player's tap on the cell: the level's card, or word that it is locked.
    void Tap() const;
};

/// On the level list's content: refreshes the locks after a level game.
class AddLevelView : public engine::Component {
public:
    void UpdateLock();
};

/// The number of unlocked levels of the scene's level progress.
int32_t UnlockedLevelCount(const engine::Scene& scene);
