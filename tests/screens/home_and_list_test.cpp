#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/game_object.hpp"
#include "engine/ui/scroll_list.hpp"
#include "screens/control_ui.hpp"
#include "screens/level_change.hpp"
#include "screens/ui_home.hpp"
#include "screens/ui_ingame.hpp"
#include "store/level_progress.hpp"
#include "support/game_fixture.hpp"

namespace {

using testing_support::EmptyLevel;
using testing_support::GameFixture;

// True only if the reference is set and the object and its parents are all active; ActiveSelf,
// used in some checks below, looks at the object's own switch alone.
bool Visible(const engine::Ref<engine::GameObject>& object) {
    return object && object->ActiveInHierarchy();
}

struct HomeFixture : GameFixture {
    explicit HomeFixture(int levelCount = 6) : GameFixture(Config(levelCount)) {}
    static GameSceneConfig Config(int levelCount) {
        GameSceneConfig config;
        config.levels.assign(static_cast<size_t>(levelCount), EmptyLevel());
        return config;
    }
    /// Unlocks levels until `count` are, as wins of the newest level do.
    void Unlock(int count) {
        LevelManager& progress = Get<LevelManager>();
        while (static_cast<int>(progress.levels.size()) < count)
            progress.SetLevel(static_cast<int32_t>(progress.levels.size()));
    }
    /// The level list open and filled.
    void OpenList() {
        Get<UIHome>().ChangeMode(0);
        runner.Frames(1);
    }
    /// Per list cell, in level order: 'L' where the lock shows, 'M' where the mark shows.
    std::string Locks() { return Cells(true); }
    std::string Marks() { return Cells(false); }

private:
    std::string Cells(bool lock) {
        std::string word(Game().levels.size(), '?');
        for (engine::GameObject* child : Get<UIHome>().Content->Children()) {
            const auto* cell = child->GetComponent<LevelChange>();
            if (cell == nullptr || cell->level < 1 || cell->level > static_cast<int>(word.size()))
                continue;
            const engine::UIImage& image = lock ? *cell->theLock : *cell->curLevel;
            word[static_cast<size_t>(cell->level - 1)] =
                image.Object().ActiveInHierarchy() ? (lock ? 'L' : 'M') : '.';
        }
        return word;
    }
};

// One row per mode: the number passed to ChangeMode and what must be running or showing right
// after the call, with no frame in between.
struct ModeCase {
    int32_t mode;
    bool starts;
    bool levelList;
    bool classicPanel;
    bool endlessPanel;
    bool levelPanel;
};

class ChangeMode : public ::testing::TestWithParam<ModeCase> {};

TEST_P(ChangeMode, StartsAnEndlessGameOrOpensTheLevelList) {
    const ModeCase& row = GetParam();
    HomeFixture f;
    ControlGame& game = f.Game();
    const UIIngame& ui = f.Get<UIIngame>();
    f.Get<UIHome>().ChangeMode(row.mode);
    const std::string mode = "mode " + std::to_string(row.mode);
    EXPECT_EQ(static_cast<int32_t>(game.gameMode), row.mode) << mode;
    EXPECT_EQ(f.scene.Routines().IsRunning(game.FallRoutine()), row.starts) << mode;
    EXPECT_EQ(Visible(f.Get<ControlUI>().IngameMenu), row.starts) << mode;
    EXPECT_EQ(Visible(game.playField), row.starts) << mode;
    EXPECT_EQ(Visible(f.Get<UIHome>().ChangeLevel), row.levelList) << mode;
    EXPECT_FALSE(Visible(f.Get<UIHome>().Home)) << mode;
    EXPECT_EQ(ui.classicIngame->ActiveSelf(), row.classicPanel) << mode;
    EXPECT_EQ(ui.classicAndHardModeIngame->ActiveSelf(), row.endlessPanel) << mode;
    EXPECT_EQ(ui.levelIngame->ActiveSelf(), row.levelPanel) << mode;
}

INSTANTIATE_TEST_SUITE_P(Home, ChangeMode,
                         ::testing::Values(ModeCase{0, false, true, false, false, true},
                                           ModeCase{1, true, false, false, true, false},
                                           ModeCase{2, true, false, true, true, false}),
                         [](const auto& info) { return "Mode" + std::to_string(info.param.mode); });

TEST(Home, TheListsBackButtonLeadsToTheHomePanel) {
    HomeFixture f;
    UIHome& home = f.Get<UIHome>();
    ASSERT_TRUE(Visible(home.Home)) << "the first frame shows the home panel";
    ASSERT_FALSE(Visible(home.ChangeLevel));
    home.ChangeMode(0);
    f.runner.Frames(1);
    home.BackToChangeMode();
    EXPECT_TRUE(Visible(home.Home));
    EXPECT_FALSE(Visible(home.ChangeLevel));
    EXPECT_FALSE(Visible(f.Get<ControlUI>().IngameMenu));
    EXPECT_FALSE(f.Game().playField->ActiveSelf());
}

TEST(Home, ReturningHomeFromALevelKeepsTheListAndRefreshesItsLocks) {
    HomeFixture f;
    f.OpenList();
    ASSERT_EQ(f.Locks(), ".LLLLL");
    LevelChange::Open(f.scene, 1);
    ASSERT_FALSE(Visible(f.Get<UIHome>().ChangeLevel));
    f.runner.Frames(3);
    f.Unlock(3);  // as two wins during the game would
    f.Game().ReturnHome();
    EXPECT_TRUE(Visible(f.Get<UIHome>().ChangeLevel));
    EXPECT_FALSE(Visible(f.Get<ControlUI>().IngameMenu));
    EXPECT_FALSE(Visible(f.Game().playField));
    EXPECT_EQ(f.Locks(), "...LLL");
    EXPECT_EQ(f.Marks(), "..M...");
}

TEST(Home, ReturningHomeFromClassicHidesTheList) {
    HomeFixture f;
    f.Get<UIHome>().ChangeMode(2);
    f.runner.Frames(3);
    f.Get<UIHome>().ChangeLevel->SetActive(true);
    f.Game().ReturnHome();
    EXPECT_FALSE(f.Get<UIHome>().ChangeLevel->ActiveSelf());
    EXPECT_TRUE(Visible(f.Get<UIHome>().Home));
    EXPECT_FALSE(Visible(f.Get<ControlUI>().IngameMenu));
}

// The unlocked count is the wanted size of LevelManager's list. It can be one more than the number
// of levels: with 7 for six levels the mark belongs to a seventh cell that does not exist, so no
// cell shows it.
struct ListCase {
    const char* name;
    int unlocked;
    const char* locks;
    const char* marks;
};

class LevelList : public ::testing::TestWithParam<ListCase> {};

TEST_P(LevelList, CellsShowTheirLockAndTheNewestMark) {
    const ListCase& row = GetParam();
    HomeFixture f(6);
    f.Unlock(row.unlocked);
    f.OpenList();
    EXPECT_EQ(f.Locks(), row.locks) << row.name;
    EXPECT_EQ(f.Marks(), row.marks) << row.name;
}

INSTANTIATE_TEST_SUITE_P(Home, LevelList,
                         ::testing::Values(ListCase{"FirstRun", 1, ".LLLLL", "M....."},
                                           ListCase{"ThreeUnlocked", 3, "...LLL", "..M..."},
                                           ListCase{"AllUnlocked", 6, "......", ".....M"},
                                           ListCase{"LastLevelWon", 7, "......", "......"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Home, ATapOnALockedCellStartsNothingAndOnAnUnlockedOneStartsItsLevel) {
    HomeFixture f;
    f.Unlock(2);
    f.OpenList();
    ControlGame& game = f.Game();
    LevelChange::Open(f.scene, 3);
    EXPECT_FALSE(f.scene.Routines().IsRunning(game.FallRoutine()));
    EXPECT_EQ(game.levelIndex, 0);
    EXPECT_TRUE(Visible(f.Get<UIHome>().ChangeLevel));
    LevelChange::Open(f.scene, 2);
    EXPECT_EQ(game.levelIndex, 1);
    EXPECT_TRUE(f.scene.Routines().IsRunning(game.FallRoutine()));
    EXPECT_TRUE(Visible(f.Get<ControlUI>().IngameMenu));
    EXPECT_EQ(f.Get<UIIngame>().levelText->text, "2");
}

}  // namespace
