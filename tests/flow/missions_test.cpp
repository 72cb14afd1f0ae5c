/*
 * Checks how cleared rows, boxes and points feed a level's two missions, and when that leads to a
 * win. The first test calls the counting step directly through a probe with scripted reports. The
 * others let a placed piece lock, so the same counters are fed by the fall tick, and they count or
 * order the posted events. Board rows are numbered from the bottom here: row 0 is the floor and
 * row 18 the top.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "support/play_fixture.hpp"

namespace {

using testing_support::PlayFixture;

// One run of the counters: two missions, the reports fed to them, and the values that must be
// left. The order of reports matters, because mission 2 starts counting only once mission 1 has
// reached 0.
struct MissionCase {
    std::string name;
    Mission first, second;
    std::vector<std::pair<MissonType, int32_t>> reports;  // in order
    int32_t mission1, mission2;                           // left afterwards
};

// Mission 1's kind decides what counts, even for mission 2. In the "Red 5" case five red boxes
// bring mission 1 to 0, then two more take mission 2 from 300 to 298, although its own kind is
// Score; the reports of 100 and 8 points change nothing. A report that overshoots stops at 0 and
// isn't carried over: 100 points against Score 50 leave mission 2 at 10.
TEST(Missions, CountersFollowMissionOnesKindAndFeedMissionTwoOnlyAfterIt) {
    using M = MissonType;
    const std::vector<MissionCase> cases = {
        {"Line 3, four rows: the fourth counts for mission 2",
         {M::Line, 3},
         {M::Score, 50},
         {{M::Line, 1}, {M::Line, 1}, {M::Line, 1}, {M::Line, 1}},
         0,
         49},
        {"Score 50, one row: the surplus is lost",
         {M::Score, 50},
         {M::Line, 10},
         {{M::Score, 100}},
         0,
         10},
        {"Red 5 then more red boxes count against mission 2, points never",
         {M::Red, 5},
         {M::Score, 300},
         {{M::Red, 1},
          {M::Red, 1},
          {M::Red, 1},
          {M::Red, 1},
          {M::Red, 1},
          {M::Score, 100},
          {M::Red, 1},
          {M::Red, 1},
          {M::Score, 8}},
         0,
         298},
        {"mission 2's own kind does not count",
         {M::Line, 5},
         {M::Red, 3},
         {{M::Red, 1}, {M::Line, 1}},
         4,
         3},
        {"two rows at once count for x2 only",
         {M::x2, 2},
         {},
         {{M::x3, 1}, {M::x4, 1}, {M::x2, 1}},
         1,
         0},
        {"a grey box counts for a grey mission", {M::Grey, 2}, {}, {{M::Grey, 1}}, 1, 0},
        {"done missions stay at 0", {M::Line, 0}, {M::Line, 0}, {{M::Line, 1}}, 0, 0},
        {"a mission of no kind counts nothing", {M::None, 4}, {}, {{M::Line, 1}}, 4, 0},
    };
    for (const MissionCase& row : cases) {
        // A fresh game for each case, so no counter carries over from the one before.
        PlayFixture f(GameMode::Level);
        ControlGame& game = f.Game();
        ControlGameProbe::SetMissions(game, row.first, row.second);
        for (const auto& [kind, value] : row.reports)
            ControlGameProbe::Count(game, kind, value);
        EXPECT_EQ(game.mission1Value, row.mission1) << row.name;
        EXPECT_EQ(game.mission2Value, row.mission2) << row.name;
        // A win needs both counters at 0. A mission left empty starts at 0 and so counts as done,
        // as in the x2 case, where only mission 1 holds the win back.
        EXPECT_EQ(ControlGameProbe::CheckWin(game), row.mission1 == 0 && row.mission2 == 0)
            << row.name;
    }
}

// A lock step that clears row 0 with a red piece of two boxes in column 0 standing on it.
void LockClearingRowZero(PlayFixture& f) {
    // The set names the columns left open, so ten of the eleven cells are filled and column 0
    // waits for the piece.
    f.FillRow(0, {0}, BoxColor::Red);
    f.PlacePiece({{0, 1}, {0, 0}}, {0, 0}, PieceType::I, BoxColor::Red);
    // Takes away the pause for the clearing row, so the clear needs no waiting time.
    f.Game().timeToDestroyRow = 0.0f;
    f.StartFall();
    f.RunUntil([&] { return f.Game().CountLine() == 1; });
}

TEST(Missions, TheFallTickFeedsThemOnlyInLevel) {
    for (GameMode mode : {GameMode::Level, GameMode::Classic, GameMode::HardMode}) {
        PlayFixture f(mode);
        ControlGameProbe::SetMissions(f.Game(), {MissonType::Red, 20}, {MissonType::Score, 500});
        LockClearingRowZero(f);
        const bool level = mode == GameMode::Level;
        // The ten filled boxes and the piece's lower box make eleven, which leaves 9 in Level. The
        // piece's upper box is in row 1 and isn't counted. In the other modes the counter stays at
        // 20.
        EXPECT_EQ(f.Game().mission1Value, level ? 20 - 11 : 20)
            << "mode " << static_cast<int>(mode) << ": eleven red boxes in the cleared row";
        // Mission 1 is still open in each mode, so mission 2 must not have moved.
        EXPECT_EQ(f.Game().mission2Value, 500) << "mode " << static_cast<int>(mode);
    }
}

TEST(Missions, WinIsPostedInEveryModeWhenBothAreZeroAndPlayGoesOn) {
    for (GameMode mode : {GameMode::Level, GameMode::HardMode, GameMode::Classic}) {
        const std::string name = "mode " + std::to_string(static_cast<int>(mode));
        PlayFixture f(mode);
        ControlGame& game = f.Game();
        ControlGameProbe::SetMissions(game, {MissonType::Line, 0}, {});
        // Subscribes before the fall starts, so a win posted in the first step is counted.
        auto wins = f.CountPosts(EventID::Win);
        game.nextType = PieceType::Square;
        // The piece already rests on the floor, so the first step locks it and runs the win check.
        f.PlacePiece({{4, 0}, {5, 0}}, {4, 0});
        f.StartFall();
        f.Steps(1);
        EXPECT_EQ(*wins, 1) << name;
        // Square was set as the next type beforehand, so finding it as the current type shows that
        // the step went on after posting the win.
        EXPECT_EQ(game.currentType, PieceType::Square) << name << ": the next piece still enters";
    }
}

TEST(Missions, CompletingTheLastMissionInALockStepPostsWin) {
    PlayFixture f(GameMode::Level);
    ControlGame& game = f.Game();
    ControlGameProbe::SetMissions(game, {MissonType::Line, 1}, {});
    auto wins = f.CountPosts(EventID::Win);
    LockClearingRowZero(f);
    EXPECT_EQ(game.mission1Value, 0);
    EXPECT_EQ(*wins, 1);
}

TEST(Missions, ALockStepThatWinsWithTheTopRowTakenIsWonNotLost) {
    PlayFixture f(GameMode::Level);
    ControlGame& game = f.Game();
    ControlGameProbe::SetMissions(game, {MissonType::Score, 8}, {});
    std::vector<std::string> order;
    // Both handlers append to one vector, so it shows which event came first and also whether the
    // second came at all.
    Observer::RegisterListener(
        game, EventID::Win, Observer::MakeCallback(order, "win", [&] { order.push_back("Win"); }));
    Observer::RegisterListener(game, EventID::Lost, Observer::MakeCallback(order, "lost", [&] {
                                   order.push_back("Lost");
                               }));
    // Stacks column 0 up to row 14 so that the piece in rows 15 to 18 can't move. It locks in the
    // first step with a box in the top row, which makes the same step meet the conditions for
    // winning and for losing.
    for (int y = 0; y < 15; ++y)
        game.SpawnBox({0, y}, BoxColor::Grey);
    f.PlacePiece({{0, 15}, {0, 16}, {0, 17}, {0, 18}}, {0, 16});
    f.StartFall();
    f.Steps(1);
    EXPECT_EQ(game.mission1Value, 0) << "the piece's 8 points complete the score mission";
    EXPECT_EQ(order, (std::vector<std::string>{"Win"}));
    // Further steps must neither repeat the win nor post the loss late, with the top row still
    // taken.
    f.Steps(3);
    EXPECT_EQ(order, (std::vector<std::string>{"Win"})) << "won once, never lost";
}

}  // namespace
