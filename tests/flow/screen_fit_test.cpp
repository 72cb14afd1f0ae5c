#include <gtest/gtest.h>

#include <string>

#include "engine/backend/headless/headless_runner.hpp"
#include "scene/game_scene.hpp"
#include "support/game_fixture.hpp"

namespace {

using testing_support::GameFixture;

// The expected values follow from a 720 x 1280 layout. The menu scale is the smaller of width /
// 720 and height / 1280: 1280 x 720 gives min(1.78, 0.5625) = 0.5625. The background's x scale is
// the screen's aspect ratio over 0.5625: 720 x 1600 gives 0.45 / 0.5625 = 0.8.
struct FitCase {
    float width;
    float height;
    float menuScale;
    float backgroundX;  ///< the background's scale: it fills the camera's view
    float backgroundY;
    float playField;  ///< the play field's scale, min of the two
};

void PrintTo(const FitCase& row, std::ostream* os) {
    *os << row.width << " x " << row.height;
}

class ScreenFit : public ::testing::TestWithParam<FitCase> {};

TEST_P(ScreenFit, ScalesMenusBackgroundAndPlayFieldOnTheFirstFrame) {
    const FitCase& row = GetParam();
    engine::Scene scene(GameFixture::MakeServices(7));
    scene.SetScreenSize(row.width, row.height);
    BuildGameScene(scene, GameFixture::DefaultConfig());
    engine::HeadlessRunner(scene).Frames(1);
    const ControlGame& game = scene.Get<ControlGame>();
    const std::string screen = std::to_string(row.width) + " x " + std::to_string(row.height);
    EXPECT_FLOAT_EQ(game.menu->LocalScale().x, row.menuScale) << screen;
    EXPECT_FLOAT_EQ(game.menu->LocalScale().y, row.menuScale) << screen;
    EXPECT_FLOAT_EQ(game.background->LocalScale().x, row.backgroundX) << screen;
    EXPECT_FLOAT_EQ(game.background->LocalScale().y, row.backgroundY) << screen;
    EXPECT_FLOAT_EQ(game.playField->LocalScale().x, row.playField) << screen;
    EXPECT_FLOAT_EQ(game.lengthOfBox, BoardLayout::kLengthOfBox * row.playField) << screen;
    EXPECT_FLOAT_EQ(game.firstPos.x, BoardLayout::kFirstX * row.playField) << screen;
    EXPECT_FLOAT_EQ(game.firstPos.y, BoardLayout::kFirstY * row.playField) << screen;
    EXPECT_FALSE(game.playField->ActiveSelf()) << "hidden until a game starts";
}

INSTANTIATE_TEST_SUITE_P(GameStart, ScreenFit,
                         ::testing::Values(FitCase{720, 1280, 1.0f, 1.0f, 1.0f, 1.0f},
                                           FitCase{1080, 1920, 1.5f, 1.0f, 1.0f, 1.0f},
                                           FitCase{720, 1600, 1.0f, 0.8f, 1.0f, 0.8f},
                                           FitCase{1280, 720, 0.5625f, 3.1604939f, 1.0f, 1.0f}));

}  // namespace
