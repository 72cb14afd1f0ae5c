// Moments of play where the plain rules went wrong, each shown through the script driver in
// the situation that brings it about.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/prefs/sqlite_store.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/ui/widgets.hpp"
#include "playfield/control_game.hpp"
#include "scenarios/scenario_app.hpp"
#include "screens/pool_holders.hpp"
#include "support/board_check.hpp"

namespace {

using scenario::json;
using scenario::SavedGame;
using scenario::ScenarioApp;
using scenario::TempFolder;
using testing_support::BoardProblems;
using Lines = std::vector<std::string>;

/// A folder with one empty level and the given saved Classic game.
struct SavedFolder : TempFolder {
    // Both files are written before a ScenarioApp opens the folder, so the launch finds the saved
    // game. Without a third argument WriteSavedGame fills the Classic slot; the tests below pass
    // true for the HardMode one.
    explicit SavedFolder(const SavedGame& saved) {
        Write("levels/level01.txt", scenario::PlainLevel());
        WriteSavedGame(Store(), saved);
    }
};

/// Runs `script` on a launch of the folder's game and returns its dumps.
std::vector<json> Play(const TempFolder& folder, const std::string& script, uint64_t seed = 5) {
    // The game lives only as long as this call. Once Play returns, a test can open the store
    // itself or launch the same folder again to see what was saved.
    ScenarioApp game(folder, seed);
    EXPECT_TRUE(game.Built()) << game.error;
    // ASSERT_TRUE can't be used in a function that returns a value. The empty result makes the
    // caller's check on the number of dumps fail instead.
    if (!game.Built()) return {};
    return game.Script(script);
}

TEST(PlayRules, ScoresAndRowCountsStopAtTheLargestNumberInsteadOfOverflowing) {
    struct Case {
        const char* name;
        int storedScore;
        int storedLines;
        int score;  ///< after the I locks and clears row 0: 100 + 8 points, one row
        int lines;
    };
    // The largest value of a 32-bit signed int.
    constexpr int kMax = 2147483647;
    // The first row would pass the limit by 58 points (-50 + 108) and by one row. In the second
    // the score is already full, while the row count lands exactly on the limit. In the third the
    // negative values count as 0: plain addition would give 68 points and -2 rows.
    const Case cases[] = {
        {"near the limit", kMax - 50, kMax, kMax, kMax},
        {"at the limit", kMax, kMax - 1, kMax, kMax},
        {"stored below zero", -40, -3, 108, 1},
    };
    for (const Case& row : cases) {
        SavedGame saved = scenario::ClearingI();
        saved.score = row.storedScore;
        saved.countLine = row.storedLines;
        SavedFolder folder(saved);
        // 1.3 s covers the lock of the I, the flash of its row and the clear.
        const std::vector<json> dumps =
            Play(folder, "call UIHome.ChangeMode 2\nseconds 1.3\ndump\nquit\n");
        ASSERT_EQ(dumps.size(), 1u) << row.name;
        EXPECT_EQ(dumps[0]["board"][18], "..........3") << row.name << ": the row cleared";
        EXPECT_EQ(dumps[0]["score"], row.score) << row.name;
        EXPECT_EQ(dumps[0]["texts"]["score"], std::to_string(row.score)) << row.name;
        EXPECT_EQ(dumps[0]["countLine"], row.lines) << row.name;
        // Play has closed its game by now, so these values come from the store and not from the
        // running game. The stored numbers must be capped too, or the next launch would resume
        // with other values than the screen showed.
        const std::unique_ptr<engine::KeyValueStore> stored =
            engine::OpenStore(folder.Store().string());
        EXPECT_EQ(stored->GetInt("Score"), row.score) << row.name << ": the saved score";
        EXPECT_EQ(stored->GetInt("countLine"), row.lines) << row.name;
    }
}

TEST(PlayRules, NoControlActsOnAPieceDuringItsRowClear) {
    SavedFolder folder(scenario::ClearingI());
    ScenarioApp game(folder);
    ASSERT_TRUE(game.Built()) << game.error;
    const std::vector<json> dumps = game.Script(
        "call UIHome.ChangeMode 2\n"
        "seconds 0.55\n"  // the I has locked and its row flashes
        "dump\n"
        "call ControlGame.Rotate\n"  // would turn it out of the full row, left of the wall
        "call ControlGame.MoveHorizontal true\n"
        "frames 1\n"
        "call ControlGame.StopHorizontal\n"
        "call ControlGame.Hold\n"
        "call ControlGame.RotateBack\n"
        "call ControlGame.HardDrop\n"
        "call Settings.Hold falling\n"  // nor the hold of the falling piece
        "call ControlGame.Hold\n"
        "dump\n"
        "seconds 0.8\n"  // the clear is over
        "dump\n");
    ASSERT_EQ(dumps.size(), 3u);
    const json& locked = dumps[0];
    ASSERT_EQ(locked["board"][18], "99999999993");
    for (const char* field : {"board", "current", "pivot", "holdType", "nextType", "nextColor"})
        EXPECT_EQ(dumps[1][field], locked[field]) << field;
    const json& after = dumps[2];
    EXPECT_EQ(after["board"][18], "..........3") << "the full row is cleared";
    EXPECT_EQ(after["board"][15], "...........");
    EXPECT_EQ(after["score"], 108);
    EXPECT_EQ(after["countLine"], 1);
    EXPECT_EQ(BoardProblems(game.Get<ControlGame>()), Lines{});
}

TEST(PlayRules, ARestartDuringARowFlashDrawsTheNewGameOpaque) {
    // Boxes of every colour go back to the pool mid-flash: whatever the new pieces' colours,
    // they reuse flashed boxes.
    SavedGame saved = scenario::ClearingI();
    saved.board[18] = "12345671233";
    SavedFolder folder(saved);
    ScenarioApp game(folder);
    ASSERT_TRUE(game.Built()) << game.error;
    const std::vector<json> dumps = game.Script(
        "call UIHome.ChangeMode 2\n"
        "seconds 0.55\n"  // 0.05 s into the flash: the row is translucent
        "call ControlGame.Restart\n"
        "seconds 0.02\n"
        "dump\n"
        "press down\n"
        "seconds 4\n"  // pieces fall fast and lock
        "release down\n"
        "dump\n");
    ASSERT_EQ(dumps.size(), 2u);
    EXPECT_EQ(dumps[0]["board"], json(scenario::EmptyRows())) << "a fresh game";
    EXPECT_GT(dumps[1]["score"].get<int>(), 16) << "several pieces have locked";
    EXPECT_EQ(BoardProblems(game.Get<ControlGame>()), Lines{});
}

TEST(PlayRules, AKickedTurnNeverTakesTheCellOfASettledBox) {
    // A vertical Z whose first turn is kicked one column right, off its pivot: the pivot cell
    // falls onto the settled box below it, and the second turn, kicked left, would put a box
    // into that cell.
    SavedGame saved;
    saved.board[12] = "....96.....";  // row 6
    saved.board[13] = "....66.....";
    saved.board[14] = "....69.....";
    saved.board[15] = "......9....";  // row 3
    saved.current = {{4, 4}, {4, 5}, {5, 5}, {5, 6}};
    saved.pivot = {5, 5};
    SavedFolder folder(saved);
    ScenarioApp game(folder);
    ASSERT_TRUE(game.Built()) << game.error;
    const std::vector<json> dumps = game.Script(
        "call UIHome.ChangeMode 2\n"
        "call ControlGame.Rotate\n"
        "dump\n"
        "seconds 0.55\n"  // one row down: the pivot stands on the settled box
        "dump\n"
        "call ControlGame.Rotate\n"
        "dump\n"
        "seconds 0.6\n"  // the Z locks
        "dump\n");
    ASSERT_EQ(dumps.size(), 4u);
    ASSERT_EQ(dumps[0]["current"], json({{5, 6}, {6, 6}, {6, 5}, {7, 5}})) << "kicked right";
    ASSERT_EQ(dumps[1]["current"], json({{5, 5}, {6, 5}, {6, 4}, {7, 4}}));
    ASSERT_EQ(dumps[1]["pivot"], json({5, 4}));
    EXPECT_EQ(dumps[2]["current"], dumps[1]["current"]) << "the second turn is refused";
    const json& locked = dumps[3];
    EXPECT_EQ(locked["board"][14], ".....966...") << "the settled box keeps its cell";
    EXPECT_EQ(locked["board"][13], ".....66....");
    EXPECT_EQ(locked["board"][15], "......9....");
    EXPECT_EQ(BoardProblems(game.Get<ControlGame>()), Lines{});
}

TEST(PlayRules, AResumedPieceTurnsLikeThePieceItIs) {
    // Before the resume, a HardMode game spawns a Square (its saved next piece), which used to
    // leave every resumed piece of this run judged a Square.
    const std::string afterASquare =
        "call UIHome.ChangeMode 1\nseconds 0.55\ncall ControlGame.ReturnHome\n";
    struct Case {
        const char* name;
        std::string before;
        std::vector<std::pair<int, int>> piece;
        std::pair<int, int> pivot;
        int type;
        bool turns;
    };
    // Both L rows must give type 1. The second has the same shape one column further right with an
    // unchanged pivot, so the offsets from the pivot differ although the piece is the same. The
    // Square is the one that must not change when it is turned.
    const Case cases[] = {
        {"an L after a Square",
         afterASquare,
         {{6, 11}, {4, 10}, {5, 10}, {6, 10}},
         {5, 10},
         1,
         true},
        {"an L kicked off its pivot, after a Square",
         afterASquare,
         {{7, 11}, {5, 10}, {6, 10}, {7, 10}},
         {5, 10},
         1,
         true},
        {"a Square at the program's start",
         "",
         {{5, 11}, {6, 11}, {5, 10}, {6, 10}},
         {5, 10},
         5,
         false},
    };
    for (const Case& row : cases) {
        TempFolder folder;
        folder.Write("levels/level01.txt", scenario::PlainLevel());
        SavedGame hard;
        hard.next = 5;  // Square; no piece falling
        // HardMode and Classic saves share one store. The true selects the HardMode slot, so the
        // Classic game written below does not replace this one.
        WriteSavedGame(folder.Store(), hard, true);
        SavedGame classic;
        classic.current = row.piece;
        classic.pivot = row.pivot;
        for (const auto& [x, y] : row.piece)
            classic.board[static_cast<size_t>(18 - y)][static_cast<size_t>(x)] = '4';
        WriteSavedGame(folder.Store(), classic);
        const std::vector<json> dumps = Play(
            folder, row.before + "call UIHome.ChangeMode 2\ndump\ncall ControlGame.Rotate\ndump\n");
        ASSERT_EQ(dumps.size(), 2u) << row.name;
        EXPECT_EQ(dumps[0]["currentType"], row.type) << row.name;
        // The turn is judged by whether the list of cells changes. For a Square both dumps must
        // list the same cells.
        EXPECT_EQ(dumps[1]["current"] != dumps[0]["current"], row.turns) << row.name;
    }
}

TEST(PlayRules, AGameQuitAfterAMoveAndAHoldResumesWhole) {
    struct Case {
        const char* name;
        const char* moves;
    };
    const Case cases[] = {
        {"a move", "call ControlGame.MoveHorizontal true\ncall ControlGame.StopHorizontal\n"},
        {"a turn", "call ControlGame.Rotate\n"},
        {"a turn and a move",
         "call ControlGame.Rotate\ncall ControlGame.MoveHorizontal false\n"
         "call ControlGame.StopHorizontal\n"},
    };
    // Each case plays one launch up to the quit and resumes it in a second launch on the same
    // folder. The moves and the hold all come between two ticks, so no fall step runs after them
    // before the quit.
    for (const Case& row : cases) {
        TempFolder folder;
        folder.Write("levels/level01.txt", scenario::PlainLevel());
        // The first piece, a Nail with this seed, enters at 1.0 s; the moves come before the
        // next tick, at 1.5 s.
        const std::vector<json> left = Play(folder,
                                            std::string("call UIHome.ChangeMode 2\nseconds 1.1\n") +
                                                row.moves + "call ControlGame.Hold\ndump\nquit\n",
                                            4);
        ASSERT_EQ(left.size(), 1u) << row.name;
        // Guards the choice of seed: with another first piece the turns and moves would test
        // something else.
        ASSERT_EQ(left[0]["currentType"], 6) << row.name;
        // This launch uses the default seed 5 instead of 4, so a match can't come from dealing the
        // same pieces again.
        const std::vector<json> resumed = Play(folder, "call UIHome.ChangeMode 2\ndump\n");
        ASSERT_EQ(resumed.size(), 1u) << row.name;
        EXPECT_EQ(scenario::Running(resumed[0]), scenario::Running(left[0])) << row.name;
    }
}

struct CanvasRect {
    float left, top, right, bottom;
};

// Gives the canvas rectangle of an object centred on its world position, on a 720 by 1280 canvas
// with y growing downwards. The size is in world units, so half the pixels per unit turns it into
// the distance from centre to edge: at 100 pixels per unit, a width of 2 reaches 100 pixels to
// each side.
CanvasRect Covered(const engine::Camera& camera, const engine::GameObject& object,
                   engine::Vec2 size) {
    const engine::Vec2 at = camera.WorldToScreen(object.WorldPosition(), 720.0f, 1280.0f);
    const float half = camera.PixelsPerUnit(1280.0f) / 2.0f;
    return {at.x - size.x * half, at.y - size.y * half, at.x + size.x * half, at.y + size.y * half};
}

// The boxes a preview pool shows that stand partly outside its frame.
int BoxesOutsideTheirFrame(const ScenarioApp& game, const engine::ObjectPool& pool,
                           const std::string& frameName) {
    const engine::Camera& camera = *game.app.camera;
    // The name must belong to an object in the scene that carries a UIImage, because its size sets
    // the frame's edges.
    const engine::GameObject* frameObject = game.app.scene->Find(frameName);
    const auto* image = frameObject->GetComponent<engine::UIImage>();
    const CanvasRect frame = Covered(camera, *frameObject, image->size);
    int outside = 0;
    for (const engine::GameObject* child : pool.Object().Children()) {
        // The pool keeps unused boxes as children too. They are not part of the preview and must
        // not be counted.
        if (!pool.IsSpawned(*child)) continue;
        const auto* sprite = child->GetComponent<engine::SpriteRenderer>();
        const CanvasRect box = Covered(camera, *child, sprite->CoveredSize());
        // The comparisons are strict, so a box that just touches the edge of its frame counts as
        // inside.
        if (box.left < frame.left || box.right > frame.right || box.top < frame.top ||
            box.bottom > frame.bottom)
            ++outside;
    }
    return outside;
}

TEST(PlayRules, EachPreviewSitsInItsFrameWhateverTheOtherPiece) {
    // Every shape held and next, beside a next or held piece that shifts its own drawing (the
    // hold preview followed the next piece's shift: a held I stuck out beside a Nail).
    for (int type = 0; type < 16; ++type) {
        for (const int other : {0, 6}) {  // I, Nail
            TempFolder folder;
            folder.Write("levels/level01.txt", scenario::PlainLevel());
            SavedGame saved;
            saved.hold = type;
            saved.holdColor = 2;
            saved.next = other;
            SavedGame swapped = saved;
            swapped.hold = other;
            swapped.next = type;
            WriteSavedGame(folder.Store(), saved);
            WriteSavedGame(folder.Store(), swapped, true);
            ScenarioApp game(folder);
            ASSERT_TRUE(game.Built()) << game.error;
            const std::string name =
                "shape " + std::to_string(type) + " beside " + std::to_string(other);
            for (const char* mode : {"2", "1"}) {
                game.Call("UIHome.ChangeMode", mode);
                ASSERT_GT(PoolOf<HoldPool>(game.Scene())->SpawnedCount(), 0u) << name;
                EXPECT_EQ(BoxesOutsideTheirFrame(game, *PoolOf<HoldPool>(game.Scene()), "HOLDFrame"), 0)
                    << name << ", mode " << mode << ": held";
                EXPECT_EQ(BoxesOutsideTheirFrame(game, *PoolOf<NextPool>(game.Scene()), "NEXTFrame"), 0)
                    << name << ", mode " << mode << ": next";
                game.Call("ControlGame.ReturnHome");
            }
        }
    }
}

TEST(PlayRules, PlayerControlsOutsideAGameDoNothing) {
    // The first dump is taken after the steps that lead to the screen and before any control, so
    // each case compares its screen with itself. The 2 s at the end give a wrongly started fall or
    // win time to show up.
    const std::string controls =
        "dump\n"
        "call ControlGame.IncreaseSpeed\n"
        "call ControlGame.Hold\n"
        "call ControlGame.Rotate\n"
        "call ControlGame.RotateBack\n"
        "call ControlGame.HardDrop\n"
        "call ControlGame.MoveHorizontal true\n"
        "call ControlGame.DecreaseSpeed\n"
        "seconds 2\n"
        "dump\n";
    struct Case {
        const char* name;
        std::string script;
    };
    const Case cases[] = {
        {"on the home screen at start", controls},
        {"back home after a game",
         "call UIHome.ChangeMode 2\nseconds 1.2\ncall ControlGame.ReturnHome\n" + controls},
        {"on the level list", "call UIHome.ChangeMode 0\n" + controls},
    };
    for (const Case& row : cases) {
        TempFolder folder;
        folder.Write("levels/level01.txt", scenario::PlainLevel());
        // With a second level in the folder, a win triggered by mistake would have something to
        // unlock.
        folder.Write("levels/level02.txt", scenario::PlainLevel());
        ScenarioApp game(folder);
        ASSERT_TRUE(game.Built()) << game.error;
        Lines log;
        // The sink is set once the game is built, so messages from the launch itself are not
        // collected.
        game.app.scene->GetLog().SetSink(engine::Log::Collect(log));
        const std::vector<json> dumps = game.Script(row.script);
        ASSERT_EQ(dumps.size(), 2u) << row.name;
        const json& state = dumps[1];
        // The values are compared with the first dump instead of fixed ones, because a finished
        // game may leave its held and next pieces behind.
        for (const char* field : {"holdType", "holdColor", "nextType", "nextColor", "current"})
            EXPECT_EQ(state[field], dumps[0][field]) << row.name << ": " << field;
        EXPECT_EQ(state["unlocked"], 1) << row.name << ": no win, no level unlocked";
        EXPECT_FALSE(scenario::Menu(state, "win")) << row.name;
        EXPECT_FALSE(scenario::Menu(state, "ingame")) << row.name;
        EXPECT_EQ(state["board"], json(scenario::EmptyRows())) << row.name;
        EXPECT_EQ(log, Lines{}) << row.name;
    }
}

}  // namespace

TEST(PlayRules, APausedPieceNeitherMovesNorTurnsNorIsHeld) {
    TempFolder folder;
    folder.Write("levels/level01.txt", scenario::PlainLevel());
    ScenarioApp game(folder);
    ASSERT_TRUE(game.Built()) << game.error;
    // The 3 frames after Pause let the freeze set in before the first dump. The controls come
    // after it, followed by another second in which a change could appear.
    const std::vector<json> dumps = game.Script(
        "call UIHome.ChangeMode 2\n"
        "seconds 0.6\n"
        "call ControlGame.Pause\n"
        "frames 3\n"
        "dump\n"
        "call ControlGame.Rotate\n"
        "call ControlGame.MoveHorizontal true\n"
        "call ControlGame.Hold\n"
        "seconds 1\n"
        "dump\n");
    ASSERT_EQ(dumps.size(), 2u);
    ASSERT_TRUE(scenario::Menu(dumps[0], "pause"));
    // Without the freeze the game could go on between the two dumps, and a difference would say
    // nothing about the controls.
    ASSERT_EQ(dumps[0]["timeScale"], 0.0) << "the pause has frozen the game";
    for (const char* field : {"current", "pivot", "holdType", "nextType", "board"})
        EXPECT_EQ(dumps[1][field], dumps[0][field]) << field;
}
