#include <gtest/gtest.h>

#include "engine/render/sprite_renderer.hpp"
#include "screens/pool_holders.hpp"
#include "support/game_fixture.hpp"

namespace {

using testing_support::GameFixture;

// The box must be set and carry a sprite renderer, as neither is tested here.
engine::SpriteRenderer& Sprite(const BoxRef& box) {
    return *box->Object().GetComponent<engine::SpriteRenderer>();
}

TEST(Board, PositionsFollowFirstCellAndSpacing) {
    GameFixture f;
    ControlGame& game = f.Game();
    game.firstPos = {-2.0f, -3.0f};
    game.lengthOfBox = 0.25f;
    EXPECT_EQ(game.PosOfBox({0, 0}), (engine::Vec2{-2.0f, -3.0f}));
    // Cell (10, 18) lies at (0.5, 1.5). These numbers are exact in binary, so plain equality
    // works.
    EXPECT_EQ(game.PosOfBox({10, 18}), (engine::Vec2{-2.0f + 10 * 0.25f, -3.0f + 18 * 0.25f}));
}

TEST(Board, SpawnBoxReplacesOccupantAndReturnsItToThePool) {
    GameFixture f;
    ControlGame& game = f.Game();
    game.SpawnBox({2, 3}, BoxColor::Red);
    BoxRef first = game.Matrix[2][3];
    ASSERT_TRUE(first);
    Sprite(first).tint = {255, 255, 255, 127};
    game.SpawnBox({2, 3}, BoxColor::Green);
    BoxRef second = game.Matrix[2][3];
    EXPECT_EQ(second->color, BoxColor::Green);
    EXPECT_EQ(second->location, (Location{2, 3}));
    EXPECT_FALSE(first->Object().ActiveSelf()) << "the replaced box is off the screen";
    EXPECT_FALSE(PoolOf<BoxPool>(f.scene)->IsSpawned(first->Object()));
    EXPECT_EQ(PoolOf<BoxPool>(f.scene)->SpawnedCount(), 1u);
    EXPECT_TRUE(game.currentBox.empty());
    // A reused copy gets opaque white again from SpawnBox.
    game.SpawnBox({5, 5}, BoxColor::Red);
    EXPECT_EQ(Sprite(game.Matrix[5][5]).tint, engine::kOpaqueWhite);
}

TEST(Board, SpawnNewBoxAppendsInCallOrderAndResetsScaleAndTint) {
    GameFixture f;
    ControlGame& game = f.Game();
    game.currentColor = static_cast<int>(BoxColor::Blue1);
    game.SpawnNewBox({1, 1});
    game.SpawnNewBox({2, 1});
    game.SpawnNewBox({3, 1});
    ASSERT_EQ(game.currentBox.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(game.currentBox[static_cast<size_t>(i)] ==
                    game.Matrix[static_cast<size_t>(i + 1)][1]);
    }
    BoxRef box = game.currentBox[0];
    Sprite(box).tint = {1, 2, 3, 4};
    box->Object().SetLocalScale({2, 2, 2});
    PoolOf<BoxPool>(f.scene)->DespawnAll();
    game.currentBox.clear();
    game.SpawnNewBox({4, 4});
    BoxRef reused = game.Matrix[4][4];
    EXPECT_EQ(reused->Object().LocalScale(), (engine::Vec3{1, 1, 1}));
    EXPECT_EQ(Sprite(reused).tint, engine::kOpaqueWhite) << "a reused box is drawn opaque";
}

TEST(Board, MoveOntoOwnFormerCellsKeepsEveryNewCellFilled) {
    GameFixture f;
    ControlGame& game = f.Game();
    game.currentColor = 3;
    // The piece moves from columns 2 to 5 to columns 1 to 4, so three cells are both old and new.
    // Emptying an old cell after its new box was written would lose that box; only column 5 may
    // end up empty.
    for (int x = 2; x <= 5; ++x)
        game.SpawnNewBox({x, 7});
    game.UpdateOldLocation();
    for (BoxRef& box : game.currentBox)
        box->location.x -= 1;
    game.UpdateMatrix();
    for (int x = 1; x <= 4; ++x) {
        ASSERT_TRUE(game.Matrix[static_cast<size_t>(x)][7]) << "column " << x;
        EXPECT_EQ(game.Matrix[static_cast<size_t>(x)][7]->location, (Location{x, 7}));
        const engine::Vec2 at = game.PosOfBox({x, 7});
        EXPECT_EQ(game.Matrix[static_cast<size_t>(x)][7]->Object().WorldPosition(),
                  (engine::Vec3{at.x, at.y, 0}));
    }
    EXPECT_FALSE(game.Matrix[5][7]);
}

TEST(Board, OffBoardPlacementIsLoggedNotFollowed) {
    GameFixture f;
    ControlGame& game = f.Game();
    game.SpawnBox({11, 0}, BoxColor::Red);
    game.SpawnBox({0, 0}, static_cast<BoxColor>(8));
    EXPECT_EQ(PoolOf<BoxPool>(f.scene)->SpawnedCount(), 0u);
}

}  // namespace
