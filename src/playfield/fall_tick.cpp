#include <algorithm>

#include "engine/render/sprite_renderer.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"
#include "flow/event_dispatcher.hpp"
#include "playfield/control_game.hpp"
#include "screens/pool_holders.hpp"
#include "screens/ui_ingame.hpp"
#include "store/game_manager.hpp"

namespace {

constexpr int kTopRow = kBoardHeight - 1;
constexpr float kSpeedStep = 0.04f;
constexpr int32_t kLastSpeedStepLine = 109;
constexpr int32_t kRowPoints = 100;
constexpr int32_t kPiecePoints = 8;
constexpr engine::Color kFlashTint{255, 255, 255, 127};

}  // namespace

bool ControlGame::CheckDown() const {
    return rules::CanFall(SettledColors(), PieceCells());
}

bool ControlGame::CheckDestroyRow(int RowIndex) const {
    return rules::RowFull(Colors(), RowIndex);
}

bool ControlGame::CheckLost() const {
    return rules::TopRowTaken(Colors());
}

engine::Routine ControlGame::MoveDown(float time, bool dropped) {
    fallPeriod = time;
    // A hard drop has sounded already and locks now; any other fall waits one period first.
    if (!dropped) co_await engine::WaitGameSeconds(time);
    for (;;) {
        if (time == timeToMoveDownHigh && !dropped) SpawnAudio(down);
        dropped = false;
        if (!FallOneRow()) {
            isLocked = true;
            FindFullRows();
            // The row-clear effects run during this pause.
            if (isDestroyRow) {
                co_await engine::WaitGameSeconds(timeToDestroyRow + timeToDestroyRow / 10.0f);
            }
            LockPiece(time);
            fallPeriod = time;
        }
        EndFallStep();
        co_await engine::WaitGameSeconds(time);
    }
}

engine::Routine ControlGame::DestroyRowEffect(int RowIndex) {
    // Five flashes of two halves each make ten parts, which fill timeToDestroyRow exactly.
    const float flash = timeToDestroyRow / 10.0f;
    for (int i = 0; i < 5; ++i) {
        SetRowTint(RowIndex, kFlashTint);
        co_await engine::WaitGameSeconds(flash);
        SetRowTint(RowIndex, engine::kOpaqueWhite);
        co_await engine::WaitGameSeconds(flash);
    }
}

// A flash stopped halfway leaves its boxes half transparent; SpawnBox and SpawnNewBox make them
// opaque again on reuse.
void ControlGame::StopRowEffects() {
    for (const engine::RoutineHandle effect : rowEffects)
        StopRoutine(effect);
    rowEffects.clear();
}

void ControlGame::SetRowTint(int RowIndex, engine::Color tint) const {
    // A new game started during the pause can leave cells of the row empty: skip them.
    for (int x = 0; x < kBoardWidth; ++x) {
        const BoxRef& cell = Matrix[static_cast<size_t>(x)][static_cast<size_t>(RowIndex)];
        if (!cell) continue;
        if (auto* sprite = cell->Object().GetComponent<engine::SpriteRenderer>()) {
            sprite->tint = tint;
        }
    }
}

bool ControlGame::FallOneRow() {
    if (currentBox.empty() || !CheckDown()) return false;
    ShiftPiece({0, -1});
    UpdatePivotManager();
    return true;
}

void ControlGame::FindFullRows() {
    isDestroyRow = false;
    rowEffects.clear();                  // the flashes of an earlier clear have ended
    const rules::Grid board = Colors();  // nothing in this pass moves a box
    for (int RowIndex = 0; RowIndex < kBoardHeight; ++RowIndex) {
        if (!rules::RowFull(board, RowIndex)) continue;
        isDestroyRow = true;
        SpawnAudio(destroyRow);
        rowEffects.push_back(StartRoutine(DestroyRowEffect(RowIndex)));
        for (int x = 0; x < kBoardWidth; ++x) {
            if (gameMode != GameMode::Level) break;
            CountColourMission(board.ColorAt({x, RowIndex}));
        }
        DisplayMissions();
        if (gameMode == GameMode::Level) {
            DecreaseLineMission(1);
            DecreaseScoreMission(kRowPoints);
            DisplayMissions();
        }
    }
}

void ControlGame::CountColourMission(BoxColor color) {
    switch (color) {
        case BoxColor::Blue1:
            DecreaseBlue1Mission(1);
            break;
        case BoxColor::Blue2:
            DecreaseBlue2Mission(1);
            break;
        case BoxColor::Green:
            DecreaseGreenMission(1);
            break;
        case BoxColor::Orange:
            DecreaseOrangeMission(1);
            break;
        case BoxColor::Pupple:
            DecreasePuppleMission(1);
            break;
        case BoxColor::Red:
            DecreaseRedMission(1);
            break;
        case BoxColor::Yellow:
            DecreaseYellowMission(1);
            break;
        case BoxColor::Grey:
            DecreaseGreyMission(1);
            break;
        case BoxColor::Space:
            break;
    }
}

void ControlGame::DisplayMissions() const {
    UIIngame* ui = GetScene().Find<UIIngame>();
    if (ui == nullptr) return;
    ui->DisplayMission1();
    ui->DisplayMission2();
}

// Takes the rows out first, so the loss check sees the board after the clear: a piece that reached
// the top row can still be saved by the rows it filled. On a loss nothing spawns, and currentBox
// keeps the settled piece.
void ControlGame::LockPiece(float& time) {
    const int32_t demRow = ClearFullRows(time);
    if (gameMode == GameMode::Level && demRow >= 2 && demRow <= 4) {
        if (demRow == 2) DecreaseX2Mission(1);
        if (demRow == 3) DecreaseX3Mission(1);
        if (demRow == 4) DecreaseX4Mission(1);
        DisplayMissions();
    }
    // The locked boxes stay listed until the next piece spawns.
    if (!currentBox.empty()) {
        // Comes on top of the row points: a piece that fills two rows brings 2 * 100 + 8 = 208.
        score = SaturatingAdd(score, kPiecePoints);
        tally.AddPiece();
        if (gameMode == GameMode::Level) {
            DecreaseScoreMission(kPiecePoints);
            DisplayMissions();
        }
    }
    // A game is won once; a lock step that wins is not lost as well (the win leaves play).
    if (InPlay() && CheckWin()) Observer::PostEvent(*this, EventID::Win);
    // SpawnNewBox picks its template by currentColor, so the colour has to move over before the
    // spawn.
    currentColor = nextColor;
    if (CheckLost()) {
        if (InPlay()) Observer::PostEvent(*this, EventID::Lost);
    } else {
        SpawnPiece(nextType, kSpawnPoint);
        ChangeNextPiece();
    }
}

int32_t ControlGame::ClearFullRows(float& time) {
    int32_t demRow = 0;
    int RowIndex = 0;
    rules::Grid board = Colors();
    while (RowIndex < kBoardHeight) {
        if (!rules::RowFull(board, RowIndex)) {
            ++RowIndex;
            continue;
        }
        ClearRow(RowIndex, time);
        board = Colors();
        ++demRow;
        score = SaturatingAdd(score, kRowPoints);
        // The row that dropped into RowIndex is tested next.
    }
    return demRow;
}

void ControlGame::ClearRow(int RowIndex, float& time) {
    countLine = SaturatingAdd(countLine, 1);
    tally.AddRow();
    if (auto* classic = GetScene().Find<ClassicManager>()) {
        classic->countLine = SaturatingAdd(classic->countLine, 1);
        classic->SetLine();
    }
    if (countLine % 10 == 0 && gameMode == GameMode::Classic && countLine <= kLastSpeedStepLine) {
        timeToMoveDown -= kSpeedStep;
        time -= kSpeedStep;
        if (auto* ui = GetScene().Find<UIIngame>()) ui->DisplaySpeed();
    }
    const auto row = static_cast<size_t>(RowIndex);
    engine::ObjectPool* boxes = PoolOf<BoxPool>(GetScene());
    for (size_t x = 0; x < kBoardWidth; ++x) {
        BoxRef& cell = Matrix[x][row];
        if (boxes != nullptr) boxes->Despawn(cell->Object());
        cell = {};
    }
    for (size_t r = row; r < kTopRow; ++r) {
        for (size_t x = 0; x < kBoardWidth; ++x) {
            BoxRef& cell = Matrix[x][r];
            cell = Matrix[x][r + 1];
            if (!cell) continue;
            cell->location = {static_cast<int32_t>(x), static_cast<int32_t>(r)};
            const engine::Vec2 at = PosOfBox(cell->location);
            cell->Object().SetWorldPosition({at.x, at.y, 0.0f});
        }
    }
    for (size_t x = 0; x < kBoardWidth; ++x)
        Matrix[x][kTopRow] = {};
}

void ControlGame::EndFallStep() {
    isDestroyRow = false;
    if (auto* ui = GetScene().Find<UIIngame>()) ui->DisplayScore();
    SaveRunningGame();
}
