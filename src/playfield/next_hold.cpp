#include <utility>

#include "engine/scene/scene.hpp"
#include "playfield/control_game.hpp"
#include "screens/ui_ingame.hpp"

namespace {

constexpr int kBasicShapes = 7;         // I to Nail
constexpr int kHardModeRoll = 101;      // HardMode first rolls in [0, 101)
constexpr int kHardModeExtraOver = 66;  // a roll above this draws one of Plus to Note

}  // namespace

void ControlGame::ChangeNextPiece() {
    engine::Random& random = GetScene().Rng();
    if (gameMode == GameMode::HardMode && random.Range(0, kHardModeRoll) > kHardModeExtraOver) {
        nextType = static_cast<PieceType>(random.Range(kBasicShapes, kPieceTypeCount));
    } else {
        nextType = static_cast<PieceType>(random.Range(0, kBasicShapes));
    }
    nextColor = random.Range(kFirstPieceColor, kPieceColorsEnd);
    if (auto* ui = GetScene().Find<UIIngame>()) ui->SpawnPiece(nextType, {0, 0}, true);
    UpdateNextCurrentManager();
}

void ControlGame::Hold() {
    // Nothing is held outside a running game, during a row clear or while a lost piece lies
    // there.
    if (!PieceAnswersControls() || isDestroyRow) return;
    const CommandNote note(observer, {Command::Hold});
    if (playSettings.hold == HoldRule::FallingPiece) return HoldFallingPiece();
    if (holdType == -1) {
        holdType = static_cast<int32_t>(nextType);
        holdColor = nextColor;
        ChangeNextPiece();
    } else {
        const auto held = static_cast<PieceType>(holdType);
        holdType = static_cast<int32_t>(nextType);
        nextType = held;
        std::swap(holdColor, nextColor);
    }
    if (auto* ui = GetScene().Find<UIIngame>()) {
        ui->SpawnPiece(nextType, {0, 0}, true);
        ui->SpawnPiece(static_cast<PieceType>(holdType), {0, 0}, false);
    }
    SaveRunningGame();
}
