#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/scene/game_object.hpp"
#include "playfield/shapes.hpp"
#include "screens/pool_holders.hpp"
#include "screens/ui_ingame.hpp"
#include "support/game_fixture.hpp"

namespace {

using testing_support::GameFixture;

struct PreviewBox {
    float x;
    float y;
    BoxColor color;
};

// The boxes a preview shows, left to right and bottom to top.
std::vector<PreviewBox> Shown(const engine::ObjectPool* pool) {
    std::vector<PreviewBox> boxes;
    for (engine::GameObject* child : pool->Object().Children()) {
        if (!child->ActiveSelf() || !pool->IsSpawned(*child)) continue;
        const engine::Vec3 at = child->LocalPosition();
        boxes.push_back({at.x, at.y, child->GetComponent<ControlBox>()->color});
    }
    std::sort(boxes.begin(), boxes.end(), [](const PreviewBox& a, const PreviewBox& b) {
        return a.x != b.x ? a.x < b.x : a.y < b.y;
    });
    return boxes;
}

// Previews laid out with cells 4.7 apart from (0, 0): lengthOfBox 0.1.
struct PreviewFixture : GameFixture {
    PreviewFixture() {
        Game().lengthOfBox = 0.1f;
        Get<UIIngame>().firstNextPos = {0.0f, 0.0f};
        Game().nextColor = static_cast<int32_t>(BoxColor::Green);
        Game().holdColor = static_cast<int32_t>(BoxColor::Red);
    }
    UIIngame& Ui() { return Get<UIIngame>(); }
};

TEST(Previews, AnINextPieceSitsHalfACellLeftAndUp) {
    PreviewFixture f;
    f.Game().nextType = PieceType::I;
    f.Ui().SpawnPiece(PieceType::I, {0, 0}, true);
    const std::vector<PreviewBox> boxes = Shown(PoolOf<NextPool>(f.scene));
    ASSERT_EQ(boxes.size(), 4u);
    for (int dx = -1; dx <= 2; ++dx) {
        const PreviewBox& box = boxes[static_cast<size_t>(dx + 1)];
        EXPECT_FLOAT_EQ(box.x, -2.35f + 4.7f * static_cast<float>(dx)) << "dx " << dx;
        EXPECT_FLOAT_EQ(box.y, 2.35f) << "dx " << dx;
        EXPECT_EQ(box.color, BoxColor::Green) << "the next preview uses nextColor";
    }
    EXPECT_EQ(PoolOf<HoldPool>(f.scene)->SpawnedCount(), 0u);
}

// The shift is counted in cells and added to each cell before scaling: -0.5 moves a piece 2.35 to
// the left.
struct ShiftCase {
    PieceType held;
    PieceType next;
    float shiftX;  ///< in cells
    float shiftY;
};

class HoldPreviewShift : public ::testing::TestWithParam<ShiftCase> {};

TEST_P(HoldPreviewShift, FollowsTheHeldPiecesOwnType) {
    const ShiftCase& row = GetParam();
    PreviewFixture f;
    f.Game().holdType = static_cast<int32_t>(row.held);
    f.Game().nextType = row.next;
    f.Ui().SpawnPiece(row.held, {0, 0}, false);
    std::vector<Location> cells = PreviewCells(row.held);
    std::sort(cells.begin(), cells.end(),
              [](Location a, Location b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
    const std::vector<PreviewBox> boxes = Shown(PoolOf<HoldPool>(f.scene));
    const std::string name = "held " + std::to_string(static_cast<int>(row.held)) + ", next " +
                             std::to_string(static_cast<int>(row.next));
    ASSERT_EQ(boxes.size(), cells.size()) << name;
    for (size_t i = 0; i < cells.size(); ++i) {
        EXPECT_FLOAT_EQ(boxes[i].x, 4.7f * (static_cast<float>(cells[i].x) + row.shiftX))
            << name << ", box " << i;
        EXPECT_FLOAT_EQ(boxes[i].y, 4.7f * (static_cast<float>(cells[i].y) + row.shiftY))
            << name << ", box " << i;
        EXPECT_EQ(boxes[i].color, BoxColor::Red) << "the hold preview uses holdColor";
    }
    EXPECT_EQ(PoolOf<NextPool>(f.scene)->SpawnedCount(), 0u);
}

// Whatever the next piece, a held I sits half a cell left and up, a held Square half a cell
// left, and a held L where its cells say.
INSTANTIATE_TEST_SUITE_P(
    Previews, HoldPreviewShift,
    ::testing::Values(ShiftCase{PieceType::I, PieceType::Nail, -0.5f, 0.5f},
                      ShiftCase{PieceType::Two, PieceType::L, -0.5f, 0.5f},
                      ShiftCase{PieceType::Square, PieceType::I, -0.5f, 0.0f},
                      ShiftCase{PieceType::SmallL, PieceType::None, -0.5f, 0.0f},
                      ShiftCase{PieceType::L, PieceType::I, 0.0f, 0.0f},
                      ShiftCase{PieceType::Nail, PieceType::Square, 0.0f, 0.0f}),
    [](const auto& info) {
        // Test names may not contain a minus sign, so 1 is added to keep a piece number of -1
        // usable.
        return "Held" + std::to_string(static_cast<int>(info.param.held)) + "Next" +
               std::to_string(static_cast<int>(info.param.next) + 1);
    });

struct CountCase {
    PieceType type;
    size_t boxes;
};

class PreviewBoxCount : public ::testing::TestWithParam<CountCase> {};

TEST_P(PreviewBoxCount, IsOneBoxPerCellOfTheShape) {
    PreviewFixture f;
    f.Game().nextType = GetParam().type;
    f.Ui().SpawnPiece(GetParam().type, {0, 0}, true);
    EXPECT_EQ(PoolOf<NextPool>(f.scene)->SpawnedCount(), GetParam().boxes)
        << "type " << static_cast<int>(GetParam().type);
}

INSTANTIATE_TEST_SUITE_P(
    Previews, PreviewBoxCount,
    ::testing::Values(CountCase{PieceType::TwoThree, 6}, CountCase{PieceType::Plus, 5},
                      CountCase{PieceType::U, 5}, CountCase{PieceType::BigZ, 5},
                      CountCase{PieceType::BigZ2, 5}, CountCase{PieceType::I, 4},
                      CountCase{PieceType::Three, 3}, CountCase{PieceType::SmallL, 3},
                      CountCase{PieceType::Two, 2}, CountCase{PieceType::Note, 1},
                      CountCase{PieceType::None, 0}));

TEST(Previews, ARedrawReplacesTheBoxesAndNoneEmptiesThePreview) {
    PreviewFixture f;
    f.Game().nextType = PieceType::TwoThree;
    f.Ui().SpawnPiece(PieceType::TwoThree, {0, 0}, false);
    ASSERT_EQ(PoolOf<HoldPool>(f.scene)->SpawnedCount(), 6u);
    f.Game().nextType = PieceType::Nail;
    f.Ui().SpawnPiece(PieceType::Note, {0, 0}, false);
    const std::vector<PreviewBox> boxes = Shown(PoolOf<HoldPool>(f.scene));
    ASSERT_EQ(boxes.size(), 1u) << "only the second drawing stays";
    EXPECT_FLOAT_EQ(boxes[0].x, 0.0f);
    EXPECT_FLOAT_EQ(boxes[0].y, 4.7f) << "a Note is one box above the pivot";
    f.Ui().SpawnPiece(PieceType::None, {0, 0}, false);
    EXPECT_EQ(PoolOf<HoldPool>(f.scene)->SpawnedCount(), 0u);
    EXPECT_TRUE(Shown(PoolOf<HoldPool>(f.scene)).empty());
}

}  // namespace
