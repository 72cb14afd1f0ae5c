#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "flow/event_dispatcher.hpp"
#include "store/game_manager.hpp"
#include "store/json_helper.hpp"
#include "store/level_progress.hpp"
#include "support/game_fixture.hpp"

// Reaches the controller's private savers; defined here only.
struct ControlGameProbe {
    // Reaching private members takes a friend declaration in ControlGame, which names this struct.
    // It therefore has to keep its name and stay outside the unnamed namespace below.
    static void UpdateScoreManager(ControlGame& game) { game.UpdateScoreManager(); }
    static void UpdateBestManager(ControlGame& game) { game.UpdateBestManager(); }
    static void UpdateNextCurrentManager(ControlGame& game) { game.UpdateNextCurrentManager(); }
    static void UpdateHoldManager(ControlGame& game) { game.UpdateHoldManager(); }
};

namespace {

using testing_support::GameFixture;
using Probe = ControlGameProbe;

// The prefix of the hard mode's keys and also a key by itself, as Keys lists it bare.
const std::string kHard = "TestHardMode222222";

// The eleven keys that both modes have. p is empty for Classic, so "Score" and
// "TestHardMode222222Score" lie side by side in one store.
std::vector<std::string> ModeKeys(const std::string& p) {
    return {p + "Matrix",        p + "Score",        p + "Best",         p + "CurrentPieceX",
            p + "CurrentPieceY", p + "RotatePivotX", p + "RotatePivotY", p + "HoldPiece",
            p + "HoldColor",     p + "NextPiece",    p + "NextColor"};
}

// Every key the game may store, as present/integer/text, so that any change shows.
using Snapshot = std::map<std::string, std::string>;
Snapshot Take(const engine::KeyValueStore& prefs, const std::vector<std::string>& keys) {
    Snapshot shot;
    for (const std::string& key : keys) {
        // HasKey comes first so that an absent key differs from a stored 0. The value is read both
        // as a number and as a text, so one of the halves shows a change whichever type the key
        // holds.
        shot[key] = prefs.HasKey(key)
                        ? std::to_string(prefs.GetInt(key)) + "|" + prefs.GetString(key)
                        : "absent";
    }
    return shot;
}
// Adds the keys whose names do not follow the prefix rule: with an empty p the bare prefix would
// be an empty key, so Classic has a name of its own there.
std::vector<std::string> Keys(const std::string& p) {
    std::vector<std::string> keys = ModeKeys(p);
    if (p.empty()) {
        keys.insert(keys.end(), {"countLine", "TestClassic111111"});
    } else {
        keys.insert(keys.end(), {p, p + "countLine"});
    }
    return keys;
}
// Both modes and the level keys together, for tests in which nothing at all may change.
std::vector<std::string> AllKeys() {
    std::vector<std::string> keys = Keys("");
    for (const std::string& key : Keys(kHard))
        keys.push_back(key);
    keys.insert(keys.end(), {"Levels", "TestLevel4"});
    return keys;
}

// A running game on screen: two boxes at the bottom of column 0, a two-box falling piece,
// something held and a next piece.
void PlaySomeGame(ControlGame& game) {
    // Locations are column, then row, with row 0 at the bottom. These two boxes appear as 3, 9 at
    // the start of the saved column 0.
    game.SpawnBox({0, 0}, BoxColor::Green);
    game.SpawnBox({0, 1}, BoxColor::Grey);
    // Set before the falling boxes are spawned, because SpawnNewBox is given no colour; the saved
    // column 4 shows the result as a 6.
    game.currentColor = static_cast<int32_t>(BoxColor::Red);
    game.SpawnNewBox({4, 17});
    game.SpawnNewBox({5, 17});
    game.rotatePivot = {4, 17};
    game.nextType = PieceType::Z;
    game.nextColor = static_cast<int32_t>(BoxColor::Orange);
    game.holdType = static_cast<int32_t>(PieceType::L2);
    game.holdColor = static_cast<int32_t>(BoxColor::Blue2);
    game.score = 340;
}

// Runs all six savers. Two of them can be called directly, the other four go through the probe.
void SaveEverything(ControlGame& game) {
    Probe::UpdateScoreManager(game);
    game.UpdateMatrixManager();
    Probe::UpdateNextCurrentManager(game);
    Probe::UpdateHoldManager(game);
    game.UpdatePivotManager();
    Probe::UpdateBestManager(game);
}


TEST(Saving, TheStoresExistBeforeTheControllersFirstFrame) {
    GameFixture f;
    ASSERT_TRUE(f.Find<ClassicManager>() != nullptr);
    ASSERT_TRUE(f.Find<HardModeManager>() != nullptr);
    ASSERT_TRUE(f.Find<LevelManager>() != nullptr);
    EXPECT_EQ(f.Store().GetString("Levels"), R"({"Items":[{"id":0,"state":1}]})");
    EXPECT_EQ(f.Get<ClassicManager>().Object().Name(), "ClassicManager");
    EXPECT_EQ(f.Get<HardModeManager>().Object().Name(), "HardModeManager");
    EXPECT_EQ(f.Get<LevelManager>().Object().Name(), "LevelManager");
}

TEST(Saving, EndlessModesSaveTheLiveGameIntoTheirOwnKeysOnly) {
    for (GameMode mode : {GameMode::Classic, GameMode::HardMode}) {
        GameFixture f;
        const std::string p = mode == GameMode::Classic ? "" : kHard;
        const std::string other = mode == GameMode::Classic ? kHard : "";
        const char* name = mode == GameMode::Classic ? "Classic" : "HardMode";
        ControlGame& game = f.Game();
        game.gameMode = mode;
        PlaySomeGame(game);
        const Snapshot otherBefore = Take(f.Store(), Keys(other));
        const Snapshot levelsBefore = Take(f.Store(), {"Levels", "TestLevel4"});

        SaveEverything(game);

        engine::KeyValueStore& prefs = f.Store();
        EXPECT_EQ(Take(prefs, Keys(other)), otherBefore) << name << ": the other mode's keys";
        EXPECT_EQ(Take(prefs, {"Levels", "TestLevel4"}), levelsBefore) << name;
        EXPECT_EQ(prefs.GetInt(p + "Score"), 340) << name;
        EXPECT_EQ(prefs.GetInt(p + "Best"), 340) << name;
        const auto columns = JsonHelper::FromJson<std::string>(prefs.GetString(p + "Matrix"));
        ASSERT_TRUE(columns && columns->size() == 11u) << name;
        EXPECT_EQ(columns->at(0), R"({"Items":[3,9,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]})") << name;
        EXPECT_EQ(columns->at(4), R"({"Items":[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,6,0]})") << name;
        EXPECT_EQ(columns->at(1), R"({"Items":[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]})") << name;
        EXPECT_EQ(prefs.GetString(p + "CurrentPieceX"), R"({"Items":[4,5]})") << name;
        EXPECT_EQ(prefs.GetString(p + "CurrentPieceY"), R"({"Items":[17,17]})") << name;
        EXPECT_EQ(prefs.GetInt(p + "NextPiece"), static_cast<int>(PieceType::Z)) << name;
        EXPECT_EQ(prefs.GetInt(p + "NextColor"), static_cast<int>(BoxColor::Orange)) << name;
        EXPECT_EQ(prefs.GetInt(p + "HoldPiece"), static_cast<int>(PieceType::L2)) << name;
        EXPECT_EQ(prefs.GetInt(p + "HoldColor"), static_cast<int>(BoxColor::Blue2)) << name;
        EXPECT_EQ(prefs.GetInt(p + "RotatePivotX"), 4) << name;
        EXPECT_EQ(prefs.GetInt(p + "RotatePivotY"), 17) << name;

        // The store's working copy is the live state too.
        const GameManager& store = *SavedGameOf(f.scene, mode);
        EXPECT_EQ(store.matrix, store.GetMatrix()) << name;
        EXPECT_EQ(store.currentPiece, (std::vector<Location>{{4, 17}, {5, 17}})) << name;
        EXPECT_EQ(store.nextPiece, static_cast<int>(PieceType::Z)) << name;
        EXPECT_EQ(store.score, 340) << name;
        EXPECT_EQ(game.best, 0) << name << ": the controller's best waits for the next start";
    }
}

TEST(Saving, LevelModeSavesNothing) {
    GameFixture f;
    ControlGame& game = f.Game();
    game.gameMode = GameMode::Level;
    PlaySomeGame(game);
    const Snapshot before = Take(f.Store(), AllKeys());
    const GameManager::Board classicBoard = f.Get<ClassicManager>().matrix;
    SaveEverything(game);
    EXPECT_EQ(Take(f.Store(), AllKeys()), before);
    EXPECT_EQ(f.Get<ClassicManager>().matrix, classicBoard);
    EXPECT_EQ(f.Get<ClassicManager>().score, 0);
    EXPECT_EQ(f.Get<HardModeManager>().score, 0);
}

TEST(Saving, TheTargetStoreFollowsTheModeOfEachCall) {
    GameFixture f;
    ControlGame& game = f.Game();
    // One controller changes its mode between calls, so a target remembered from an earlier call
    // would show. The 30 of the Level call must land nowhere and leave 10 and 20 in place.
    game.gameMode = GameMode::Classic;
    game.score = 10;
    Probe::UpdateScoreManager(game);
    game.gameMode = GameMode::HardMode;
    game.score = 20;
    Probe::UpdateScoreManager(game);
    game.gameMode = GameMode::Level;
    game.score = 30;
    Probe::UpdateScoreManager(game);
    EXPECT_EQ(f.Store().GetInt("Score"), 10);
    EXPECT_EQ(f.Store().GetInt(kHard + "Score"), 20);
}

TEST(Saving, BestIsRaisedOnlyAboveThePersistedBest) {
    struct Case {
        int persisted;  // -1: never written
        int32_t field;  // the store's in-memory best, which must not decide
        int32_t score;
        int expected;  // -1: still absent
    };
    const Case cases[] = {
        {500, 500, 400, 500}, {500, 500, 500, 500}, {500, 500, 501, 501}, {500, 1000, 600, 600},
        {500, 0, 499, 500},   {-1, 0, 0, -1},       {-1, 0, 1, 1},
    };
    for (GameMode mode : {GameMode::Classic, GameMode::HardMode}) {
        for (const Case& c : cases) {
            GameFixture f;
            const std::string key = (mode == GameMode::Classic ? "" : kHard) + "Best";
            const std::string row = key + ": persisted " + std::to_string(c.persisted) +
                                    ", field " + std::to_string(c.field) + ", score " +
                                    std::to_string(c.score);
            GameManager& store = *SavedGameOf(f.scene, mode);
            if (c.persisted >= 0) f.Store().SetInt(key, c.persisted);
            store.best = c.field;
            ControlGame& game = f.Game();
            game.gameMode = mode;
            game.best = 3;
            game.score = c.score;
            Probe::UpdateBestManager(game);
            if (c.expected < 0) {
                EXPECT_FALSE(f.Store().HasKey(key)) << row;
            } else {
                EXPECT_EQ(f.Store().GetInt(key), c.expected) << row;
            }
            if (c.expected > c.persisted) {
                EXPECT_EQ(store.best, c.score) << row;
            }
            EXPECT_EQ(game.best, 3) << row;
        }
    }
}

TEST(Saving, QuittingWithAFreeTopRowKeepsTheSavedGame) {
    GameFixture f;
    ControlGame& game = f.Game();
    game.gameMode = GameMode::Classic;
    PlaySomeGame(game);
    SaveEverything(game);
    const Snapshot before = Take(f.Store(), AllKeys());
    game.OnApplicationQuit();
    // Gives work that was put off to a later frame the chance to run and show up in the snapshot.
    f.runner.Frames(3);
    EXPECT_EQ(Take(f.Store(), AllKeys()), before);
}

TEST(Saving, QuittingALostGameEndsItAtOnceButAPieceAtTheTopIsNoLoss) {
    // Both rounds put a box in the top row and differ only in the Lost event, so the board by
    // itself cannot decide whether the game is over.
    for (const bool lost : {false, true}) {
        GameFixture f;
        ControlGame& game = f.Game();
        game.gameMode = GameMode::Classic;
        PlaySomeGame(game);
        game.SpawnBox({2, kBoardHeight - 1}, BoxColor::Blue1);  // a new piece enters up there
        SaveEverything(game);
        // Saving has just stored a best of 340, so the 400 expected below must come from the steps
        // after this line.
        game.score = 400;
        if (lost) Observer::PostEvent(game, EventID::Lost);
        const Snapshot before = Take(f.Store(), AllKeys());
        game.OnApplicationQuit();
        if (!lost) {
            EXPECT_EQ(Take(f.Store(), AllKeys()), before) << "a running game is kept";
            continue;
        }
        // Replaces the Z that was saved before. No frame runs between the quit and this check, so
        // the ending cannot be left to a later frame.
        EXPECT_EQ(f.Store().GetInt("NextPiece"), -1) << "the lost game is finished at once";
        EXPECT_EQ(f.Store().GetInt("Best"), 400);
    }
}

}  // namespace
