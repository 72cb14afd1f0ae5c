#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "store/game_manager.hpp"
#include "support/play_fixture.hpp"

namespace {

using testing_support::PlayFixture;

// The slots keep colours as plain integers, which leaves room for -1 as "no colour", so an enum
// value has to be cast before the two can be compared.
constexpr int32_t Color(BoxColor color) {
    return static_cast<int32_t>(color);
}

TEST(Hold, FirstHoldSetsTheNextPieceAsideAndDrawsANewOne) {
    PlayFixture f(GameMode::Classic);
    ControlGame& game = f.Game();
    game.holdType = -1;
    game.nextType = PieceType::Z;
    game.nextColor = Color(BoxColor::Red);
    f.Game().SpawnPiece(PieceType::Nail, {4, 10});
    const auto falling = f.PieceCells();
    game.Hold();
    EXPECT_EQ(game.holdType, static_cast<int32_t>(PieceType::Z));
    EXPECT_EQ(game.holdColor, Color(BoxColor::Red));
    EXPECT_TRUE(IsPieceType(static_cast<int>(game.nextType)));
    EXPECT_GE(game.nextColor, 1);
    EXPECT_LT(game.nextColor, 8);
    EXPECT_EQ(f.PieceCells(), falling) << "the falling piece is never touched";
    EXPECT_EQ(game.currentType, PieceType::Nail);
    const ClassicManager& saved = f.Get<ClassicManager>();
    EXPECT_EQ(saved.holdPiece, static_cast<int32_t>(PieceType::Z)) << "both slots are saved";
    EXPECT_EQ(saved.holdColor, Color(BoxColor::Red));
    EXPECT_EQ(saved.nextPiece, static_cast<int32_t>(game.nextType));
    EXPECT_EQ(saved.nextColor, game.nextColor);
}

// Both slots are filled, so no draw takes place and the result is exact. The second Hold undoes
// the first, which shows that shape and colour travel together in both directions.
TEST(Hold, LaterHoldsExchangeShapeAndColourWithTheNextPiece) {
    PlayFixture f;
    ControlGame& game = f.Game();
    game.holdType = static_cast<int32_t>(PieceType::I);
    game.holdColor = Color(BoxColor::Green);
    game.nextType = PieceType::Nail;
    game.nextColor = Color(BoxColor::Blue1);
    game.Hold();
    EXPECT_EQ(game.nextType, PieceType::I);
    EXPECT_EQ(game.nextColor, Color(BoxColor::Green));
    EXPECT_EQ(game.holdType, static_cast<int32_t>(PieceType::Nail));
    EXPECT_EQ(game.holdColor, Color(BoxColor::Blue1));
    game.Hold();
    EXPECT_EQ(game.nextType, PieceType::Nail);
    EXPECT_EQ(game.nextColor, Color(BoxColor::Blue1));
    EXPECT_EQ(game.holdType, static_cast<int32_t>(PieceType::I));
    EXPECT_EQ(game.holdColor, Color(BoxColor::Green));
}

// With no next piece there is nothing to set aside: the hold slot has to stay at -1 rather than
// take over a None as if it were a held piece, while the next slot still gets its draw.
TEST(Hold, HoldBeforeTheFirstDrawLeavesTheSlotEmptyAndDraws) {
    PlayFixture f(GameMode::HardMode);
    ControlGame& game = f.Game();
    game.holdType = -1;
    game.nextType = PieceType::None;
    game.nextColor = -1;
    game.Hold();
    EXPECT_EQ(game.holdType, -1);
    EXPECT_EQ(game.holdColor, -1);
    EXPECT_TRUE(IsPieceType(static_cast<int>(game.nextType)));
    EXPECT_NE(game.nextColor, -1);
}

TEST(Hold, TheHeldPieceIsTheOneThatSpawnsAfterAnExchange) {
    PlayFixture f;
    ControlGame& game = f.Game();
    game.holdType = static_cast<int32_t>(PieceType::Plus);
    game.holdColor = Color(BoxColor::Orange);
    // No nextColor is needed here, because the exchange overwrites it with the held Orange before
    // the spawn reads it.
    game.nextType = PieceType::Square;
    game.Hold();
    f.StartFall();
    f.Steps(1);  // no falling piece: the step spawns the next one
    EXPECT_EQ(game.currentType, PieceType::Plus);
    EXPECT_EQ(game.currentColor, Color(BoxColor::Orange));
    EXPECT_EQ(f.PieceCells().size(), 5u);
}

// Tallies indexed directly by shape number and by colour number 0 to 9. Draws that fit neither
// table are counted apart, so they can't disappear from the totals unnoticed.
struct DrawStats {
    std::array<int, kPieceTypeCount> shapes{};
    std::array<int, 10> colors{};
    int outOfRange = 0;
};

DrawStats Draw(GameMode mode, int draws) {
    PlayFixture f(mode);
    DrawStats stats;
    for (int i = 0; i < draws; ++i) {
        f.Game().ChangeNextPiece();
        const int type = static_cast<int>(f.Game().nextType);
        const int color = f.Game().nextColor;
        // Checked before the casts below: a negative value cast to size_t would index far beyond
        // the arrays.
        if (!IsPieceType(type) || color < 0 || color > 9) {
            ++stats.outOfRange;
            continue;
        }
        ++stats.shapes[static_cast<size_t>(type)];
        ++stats.colors[static_cast<size_t>(color)];
    }
    return stats;
}

// Chances far outside a few standard deviations of the expected counts fail.
void ExpectNear(int count, double chance, int draws, const std::string& what) {
    // The allowed band is five standard deviations of a binomial count. For 14000 draws at a
    // chance of 1/7, 2000 are expected and the spread is 5 * sqrt(2000 * 6/7), about 207, so
    // counts from 1793 to 2207 pass.
    const double expected = chance * draws;
    const double spread = 5.0 * std::sqrt(expected * (1.0 - chance));
    EXPECT_NEAR(count, expected, spread) << what;
}

TEST(NextPiece, DrawsTheBasicShapesInLevelAndClassicAndAllSixteenInHardMode) {
    constexpr int kDraws = 14000;
    for (GameMode mode : {GameMode::Level, GameMode::Classic}) {
        const DrawStats stats = Draw(mode, kDraws);
        const std::string name = "mode " + std::to_string(static_cast<int>(mode));
        EXPECT_EQ(stats.outOfRange, 0) << name;
        for (int type = 0; type < kPieceTypeCount; ++type) {
            if (type < 7) {
                ExpectNear(stats.shapes[static_cast<size_t>(type)], 1.0 / 7, kDraws,
                           name + " shape " + std::to_string(type));
            } else {
                EXPECT_EQ(stats.shapes[static_cast<size_t>(type)], 0) << name << " " << type;
            }
        }
        for (int color = 0; color < 10; ++color) {
            const bool drawn = color >= 1 && color <= 7;
            if (drawn) {
                ExpectNear(stats.colors[static_cast<size_t>(color)], 1.0 / 7, kDraws,
                           name + " colour " + std::to_string(color));
            } else {
                EXPECT_EQ(stats.colors[static_cast<size_t>(color)], 0) << name << " " << color;
            }
        }
    }

    const DrawStats hard = Draw(GameMode::HardMode, kDraws);
    EXPECT_EQ(hard.outOfRange, 0);
    int extra = 0;
    // Hard mode gives the nine extra shapes 34 parts in 101 and the seven basic ones 67, shared
    // evenly within each group. In 14000 draws that makes about 524 for an extra shape and 1327
    // for a basic one.
    for (int type = 7; type < kPieceTypeCount; ++type) {
        extra += hard.shapes[static_cast<size_t>(type)];
        ExpectNear(hard.shapes[static_cast<size_t>(type)], 34.0 / 101 / 9, kDraws,
                   "hard shape " + std::to_string(type));
    }
    // The sum has a much tighter band than the nine single checks added up, about 280 against
    // 1010, so a small bias shared by the extra shapes shows here first.
    ExpectNear(extra, 34.0 / 101, kDraws, "the nine extra shapes together");
    for (int type = 0; type < 7; ++type) {
        ExpectNear(hard.shapes[static_cast<size_t>(type)], 67.0 / 101 / 7, kDraws,
                   "hard shape " + std::to_string(type));
    }
    EXPECT_EQ(hard.colors[0] + hard.colors[8] + hard.colors[9], 0) << "no Space, no Grey";
}

}  // namespace

namespace {

// Hold as other games have it: the falling piece goes aside, once per piece.
TEST(HoldFallingPiece, SwapsTheFallingPieceWithTheHeldOneOncePerPiece) {
    PlayFixture f(GameMode::Classic);
    ControlGame& game = f.Game();
    game.playSettings.hold = HoldRule::FallingPiece;
    game.holdType = -1;
    game.nextType = PieceType::Z;
    game.nextColor = Color(BoxColor::Red);
    game.SpawnPiece(PieceType::Nail, {4, 10});  // coloured Red, like every spawn: nextColor
    game.nextColor = Color(BoxColor::Green);
    game.Hold();
    EXPECT_EQ(game.holdType, static_cast<int32_t>(PieceType::Nail)) << "the falling piece";
    EXPECT_EQ(game.holdColor, Color(BoxColor::Red));
    EXPECT_EQ(game.currentType, PieceType::Z) << "the next piece enters at the spawn point";
    EXPECT_EQ(game.currentColor, Color(BoxColor::Green));
    EXPECT_EQ(f.PieceCells().size(), 4u);
    EXPECT_FALSE(f.Occupied(4, 10)) << "the held piece left the board";
    const auto entered = f.PieceCells();

    game.Hold();  // a second hold of the same piece
    EXPECT_EQ(game.currentType, PieceType::Z);
    EXPECT_EQ(f.PieceCells(), entered);

    game.SpawnPiece(PieceType::I, {4, 12});  // the next piece of the fall tick
    const int32_t nextBefore = static_cast<int32_t>(game.nextType);
    game.Hold();
    EXPECT_EQ(game.currentType, PieceType::Nail) << "the held piece comes back";
    EXPECT_EQ(static_cast<int32_t>(game.currentBox.front()->color), Color(BoxColor::Red));
    EXPECT_EQ(game.holdType, static_cast<int32_t>(PieceType::I));
    EXPECT_EQ(static_cast<int32_t>(game.nextType), nextBefore) << "the next piece waits";
    const ClassicManager& saved = f.Get<ClassicManager>();
    EXPECT_EQ(saved.holdPiece, static_cast<int32_t>(PieceType::I)) << "saved at once";
    EXPECT_EQ(saved.currentPiece, f.PieceCells());
}

// The piece lies on the floor row and can't fall any further. Hold refuses it outright: the slot
// stays empty and the boxes keep their cells.
TEST(HoldFallingPiece, APieceAtRestIsNotHeld) {
    PlayFixture f(GameMode::Level);
    ControlGame& game = f.Game();
    game.playSettings.hold = HoldRule::FallingPiece;
    game.holdType = -1;
    f.PlacePiece({{4, 0}, {5, 0}}, {4, 0}, PieceType::Two);
    game.Hold();
    EXPECT_EQ(game.holdType, -1);
    EXPECT_EQ(f.PieceCells(), (std::vector<Location>{{4, 0}, {5, 0}}));
}

}  // namespace
