// The landing shadow and the hard drop: both show or take the cells where the natural fall
// would lock the piece, for every shape and turn, over overhangs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screens/ghost_piece.hpp"
#include "support/play_fixture.hpp"

namespace {

using testing_support::PlayFixture;

// Uneven ground: an overhang with a hollow under it, a step, a tower and a low ledge.
void LayGround(PlayFixture& f) {
    f.SettleBoxes({{2, 6},  {3, 6},  {4, 6},  {5, 6},  {3, 5},  // overhang, hollow at (2..5, 0..4)
                   {7, 3},  {8, 3},  {8, 2},  {8, 1},  {8, 0},  // step
                   {10, 0}, {10, 1}, {10, 2}, {10, 3}, {10, 4}, {10, 5},
                   {10, 6}, {10, 7}, {0, 0},  {1, 0},  {6, 0}});
}

struct Outcome {
    std::vector<Location> ghost;   // drawn before the fall
    std::vector<Location> locked;  // where the piece came to rest
    int32_t score = 0;
    std::vector<std::vector<bool>> board;
};

std::vector<std::vector<bool>> Board(PlayFixture& f) {
    std::vector<std::vector<bool>> cells(kBoardWidth, std::vector<bool>(kBoardHeight));
    for (int x = 0; x < kBoardWidth; ++x) {
        for (int y = 0; y < kBoardHeight; ++y)
            cells[static_cast<size_t>(x)][static_cast<size_t>(y)] = f.Occupied(x, y);
    }
    return cells;
}

// On the ground alone again: every box of earlier plays goes back to the pool.
void Reset(PlayFixture& f) {
    f.ClearBoard();
    ControlGame& game = f.Game();
    game.nextType = PieceType::L;  // the piece that comes next is the same in every play
    LayGround(f);
}

// Spawns `type`, turns it `turns` times, shifts it `shift` columns, then lets it fall
// naturally, or drops it hard (which locks it at once), until the next piece spawns.
Outcome Play(PlayFixture& f, PieceType type, int turns, int shift, bool hard) {
    ControlGame& game = f.Game();
    Reset(f);
    game.SpawnPiece(type, {4, 13});
    for (int i = 0; i < turns; ++i)
        game.Rotate();
    for (int i = 0; i < std::abs(shift); ++i) {
        game.MoveHorizontal(shift < 0);
        game.StopHorizontal();
    }
    f.runner.Frames(1);
    Outcome outcome;
    outcome.ghost = f.Get<GhostPiece>().Cells();
    const BoxRef first = game.currentBox.front();
    std::vector<Location> last;
    if (hard) {
        const std::vector<BoxRef> dropped = game.currentBox;
        game.HardDrop();
        // Locked in place; rows it fills are cleared after their flash.
        for (const BoxRef& box : dropped)
            last.push_back(box->location);
        EXPECT_TRUE(game.PieceSettled() || game.currentBox.front() != first)
            << "locked by the drop itself";
    } else {
        f.StartFall(1.0f / 60.0f);  // a row every frame
        last = f.PieceCells();
    }
    EXPECT_TRUE(f.RunUntil([&] {
        if (game.currentBox.empty() || game.currentBox.front() != first) return true;
        if (!hard) last = f.PieceCells();
        return false;
    }));
    outcome.locked = last;
    outcome.score = game.score;
    outcome.board = Board(f);
    return outcome;
}

TEST(Landing, TheShadowAndTheHardDropMeetTheNaturalFall) {
    PlayFixture f(GameMode::Level);  // nothing saved: many plays stay quick
    f.Game().playField->SetActive(true);
    for (int type = 0; type < kPieceTypeCount; ++type) {
        for (int turns = 0; turns < 4; ++turns) {
            for (const int shift : {-4, -1, 2, 5}) {
                const auto shape = static_cast<PieceType>(type);
                const std::string name = "shape " + std::to_string(type) + ", " +
                                         std::to_string(turns) + " turns, shift " +
                                         std::to_string(shift);
                const Outcome natural = Play(f, shape, turns, shift, false);
                EXPECT_EQ(natural.ghost, natural.locked) << name << ": the shadow";
                const Outcome dropped = Play(f, shape, turns, shift, true);
                EXPECT_EQ(dropped.locked, natural.locked) << name << ": the hard drop";
                EXPECT_EQ(dropped.score, natural.score) << name << ": the same score";
                EXPECT_EQ(dropped.board, natural.board) << name;
            }
        }
    }
}

TEST(Landing, NoShadowWithoutAFallingPieceOrWhenSwitchedOff) {
    PlayFixture f;
    ControlGame& game = f.Game();
    game.playField->SetActive(true);
    f.runner.Frames(1);
    EXPECT_TRUE(f.Get<GhostPiece>().Cells().empty()) << "no piece";
    f.PlacePiece({{4, 0}, {5, 0}}, {4, 0});
    f.runner.Frames(1);
    EXPECT_TRUE(f.Get<GhostPiece>().Cells().empty()) << "a piece at rest is its own shadow";
    f.PlacePiece({{4, 9}, {5, 9}}, {4, 9});
    f.runner.Frames(1);
    EXPECT_EQ(f.Get<GhostPiece>().Cells(), (std::vector<Location>{{4, 1}, {5, 1}}))
        << "on the boxes left at rest";
    f.Get<GhostPiece>().enabled = false;
    f.runner.Frames(1);
    EXPECT_TRUE(f.Get<GhostPiece>().Cells().empty()) << "switched off";
}

// The lock step of the fall runs in the drop: the next control already moves the next piece,
// and the dropped one stays where it came to rest.
TEST(Landing, AHardDropLocksThePieceAtOnce) {
    PlayFixture f;
    ControlGame& game = f.Game();
    f.StartFall();
    f.SettleBoxes({{4, 0}});
    f.PlacePiece({{4, 9}, {5, 9}}, {4, 9});
    const std::vector<BoxRef> dropped = game.currentBox;
    game.HardDrop();
    EXPECT_EQ(game.currentType, PieceType::L) << "the next piece has entered";
    EXPECT_EQ(game.score, 8) << "the dropped piece scored its lock";
    game.MoveHorizontal(true);
    game.StopHorizontal();
    EXPECT_EQ(dropped[0]->location, (Location{4, 1}));
    EXPECT_EQ(dropped[1]->location, (Location{5, 1})) << "a move after the drop moves the next";
    EXPECT_EQ(f.SoundsPlaying(game.down), 1) << "one sound for the drop";

    f.PlacePiece({{4, 1}, {5, 1}}, {4, 1});  // already at rest on the boxes below
    PoolOf<SoundPool>(f.scene)->DespawnAll();
    game.HardDrop();
    EXPECT_EQ(game.score, 16) << "a piece at rest is locked where it is";
    EXPECT_TRUE(f.Occupied(4, 1) && f.Occupied(5, 1));
    EXPECT_EQ(f.SoundsPlaying(game.down), 1);

    game.currentBox.clear();
    PoolOf<SoundPool>(f.scene)->DespawnAll();
    game.HardDrop();  // no piece at all
    EXPECT_TRUE(game.currentBox.empty());
    EXPECT_EQ(f.SoundsPlaying(game.down), 0) << "nothing to drop, nothing sounds";
}

}  // namespace
