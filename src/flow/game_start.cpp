#include <algorithm>
#include <string>

#include "engine/render/sprite_renderer.hpp"
#include "engine/scene/scene.hpp"
#include "flow/event_dispatcher.hpp"
#include "playfield/control_game.hpp"
#include "playfield/shapes.hpp"
#include "screens/pool_holders.hpp"
#include "screens/ui_ingame.hpp"
#include "store/game_manager.hpp"

namespace {

constexpr float kSpeedStep = 0.04f;
// The float nearest to ten speed steps as the resume rule writes it, not 0.4.
constexpr float kTenSpeedSteps = 0.39999998f;
constexpr float kReferenceWidth = 720.0f;
constexpr float kReferenceHeight = 1280.0f;

// The normal fall period of a Classic game resumed with `countLine` cleared rows.
float ClassicResumePeriod(float low, int32_t countLine) {
    // Beyond ten rows, every ten rows begun take one step off: 25 rows give two steps, 0.08 less.
    // Counts 101 to 110 already take ten, and the cap holds any higher count there.
    if (countLine > 109) return low - kTenSpeedSteps;
    float period = low;
    for (int32_t i = countLine; i > 10; i -= 10)
        period -= kSpeedStep;
    return period;
}

}  // namespace

void ControlGame::OnStart() {
    RegisterHandlers();
    FitToScreen();
}

void ControlGame::FitToScreen() {
    const float width = GetScene().ScreenWidth();
    const float height = GetScene().ScreenHeight();
    // The smaller ratio keeps the menu within both dimensions: a 1080 by 2400 screen gives
    // min(1.5, 1.875), so 1.5.
    const float s = std::min(width / kReferenceWidth, height / kReferenceHeight);
    if (menu) menu->SetLocalScale({s, s, 1.0f});
    float sx = 1.0f;
    float sy = 1.0f;
    auto* sprite = background ? background->GetComponent<engine::SpriteRenderer>() : nullptr;
    if (sprite != nullptr && camera) {
        const float view = 2.0f * camera->orthographicHalfHeight;
        const engine::Vec2 covered = sprite->CoveredSize();
        sy = view / covered.y;
        // The visible width is the visible height times the aspect ratio; dividing by the sprite's
        // covered size gives the scale that fills the view.
        sx = ((view * width) / height) / covered.x;
        const engine::Vec3 old = background->LocalScale();
        background->SetLocalScale({sx, sy, old.z});
    }
    const float f = std::min(sx, sy);
    if (playField) {
        playField->SetLocalScale({f, f, 1.0f});
        const engine::Vec3 at = playField->WorldPosition();
        playField->SetWorldPosition({at.x * f, at.y * f, at.z * f});
        playField->SetActive(false);
    }
    // Box size and first position take the playfield's factor, so boxes stay aligned with it. The
    // stored values are multiplied in place, so a second run would scale them again.
    lengthOfBox *= f;
    firstPos = {firstPos.x * f, firstPos.y * f};
}

const LevelInfo* ControlGame::CurrentLevel() {
    if (outside) return &outside->level;
    if (levels.empty()) return nullptr;
    const auto last = static_cast<int32_t>(levels.size()) - 1;
    if (levelIndex < 0 || levelIndex > last) {
        GetScene().GetLog().Warning("level index " + std::to_string(levelIndex) +
                                    " has no definition; using level " +
                                    std::to_string(std::clamp(levelIndex, 0, last) + 1));
        levelIndex = std::clamp(levelIndex, 0, last);
    }
    return &levels[static_cast<size_t>(levelIndex)];
}

const LevelInfo* ControlGame::PlayingLevel() const {
    if (outside) return &outside->level;
    if (levels.empty()) return nullptr;
    const auto index = static_cast<size_t>(levelIndex);
    return levelIndex >= 0 && index < levels.size() ? &levels[index] : &levels.front();
}

void ControlGame::ClearBoard() {
    StopRowEffects();
    if (engine::ObjectPool* pool = PoolOf<BoxPool>(GetScene())) pool->DespawnAll();
    for (auto& column : Matrix)
        column.fill({});
    currentBox.clear();
}

void ControlGame::StartGame() {
    LeaveGame();            // a new start leaves the game before it, its countdown too
    heldThisPiece = false;  // a resumed piece did not come out of the hold in this game
    // An outside level's game draws the same pieces at every start.
    if (outside && gameMode == GameMode::Level) GetScene().Rng().SetState(outside->start);
    if (observer.gameStarting) observer.gameStarting();
    if (engine::ObjectPool* pool = PoolOf<EffectPool>(GetScene())) pool->DespawnAll();
    ClearBoard();
    switch (gameMode) {
        case GameMode::Classic:
            StartEndless(GetScene().Get<ClassicManager>(), true);
            break;
        case GameMode::HardMode:
            StartEndless(GetScene().Get<HardModeManager>(), false);
            break;
        case GameMode::Level:
            StartLevel();
            break;
    }
    LoadMissions();
    // Saved at its loss, a game has its top row taken and no falling piece: it resumes lost.
    const bool savedLost = gameMode != GameMode::Level && currentBox.empty() && CheckLost();
    if (!currentBox.empty()) currentColor = static_cast<int32_t>(currentBox.front()->color);
    UIIngame& ui = GetScene().Get<UIIngame>();
    ui.SpawnPiece(nextType, {0, 0}, true);
    ui.SpawnPiece(static_cast<PieceType>(holdType), {0, 0}, false);
    ui.DisplaySpeed();
    ui.DisplayScore();
    ui.DisplayBest();
    ui.DisplayLevel();
    ui.DisplayMode();
    ui.DisplayMission1();
    ui.DisplayMission2();
    StopRoutine(resumeCount);
    // A game left in the middle of a row clear leaves no pause behind.
    isDestroyRow = false;
    isLocked = false;
    if (Down) StopRoutine(Down);
    Down = StartRoutine(MoveDown(timeToMoveDown));
    flow = FlowState::Playing;
    gameEnded = false;
    GetScene().SetTimeScale(1.0f);
    if (observer.gameStarted) observer.gameStarted();
    if (savedLost) Observer::PostEvent(*this, EventID::Lost);
}

void ControlGame::StartEndless(GameManager& store, bool isClassic) {
    auto* classic = isClassic ? static_cast<ClassicManager*>(&store) : nullptr;
    if (!isClassic) timeToMoveDown = timeToMoveDownLow;
    // EndSavedGame writes -1 as the next piece, so that value means there is no game to resume.
    // The best score is not reset below.
    const bool fresh = store.GetNextPiece() == -1;
    StartTally(fresh);
    if (fresh) {
        store.score = 0;
        store.holdPiece = -1;
        if (classic != nullptr) classic->countLine = 0;
        store.matrix = GameManager::EmptyBoard();
        store.currentPiece.clear();
        store.SetMatrix();
        store.SetScore();
        store.SetHoldPiece();
        if (classic != nullptr) classic->SetLine();
    }
    best = store.best;
    if (classic != nullptr) countLine = classic->countLine;
    score = store.GetScore();
    const Location pivot = store.rotatePivot;
    nextType = static_cast<PieceType>(store.nextPiece);
    nextColor = store.nextColor;
    holdType = store.holdPiece;
    holdColor = store.holdColor;
    if (isClassic) timeToMoveDown = ClassicResumePeriod(timeToMoveDownLow, countLine);
    for (int x = 0; x < kBoardWidth; ++x) {
        for (int y = 0; y < kBoardHeight; ++y) {
            const BoxColor color = store.matrix[static_cast<size_t>(x)][static_cast<size_t>(y)];
            if (color != BoxColor::Space) SpawnBox({x, y}, color);
        }
    }
    // A saved cell that the saved board leaves empty (a save of an older build, an edit) is
    // skipped: the resumed piece keeps the boxes that are there.
    std::vector<Location> cells;
    // Runs after the boxes are spawned, because the piece shares its boxes with the board cells
    // rather than getting its own.
    for (const Location& at : store.currentPiece) {
        if (!OnBoard(at)) continue;
        const BoxRef& cell = Matrix[static_cast<size_t>(at.x)][static_cast<size_t>(at.y)];
        if (!cell) continue;
        currentBox.push_back(cell);
        cells.push_back(at);
    }
    rotatePivot = pivot;
    // The piece's type is not saved: a resumed piece turns like the shape its boxes make.
    // Cells that make no shape keep the type of the piece spawned last.
    if (const PieceType shape = ShapeOfCells(cells); shape != PieceType::None) currentType = shape;
}

void ControlGame::StartLevel() {
    timeToMoveDown = timeToMoveDownLow;
    StartTally(true);
    if (const LevelInfo* level = CurrentLevel()) {
        const size_t rows = std::min<size_t>(level->rows.size(), kBoardHeight);
        for (int x = 0; x < kBoardWidth; ++x) {
            for (size_t r = 0; r < rows; ++r) {
                const std::vector<BoxColor>& cells = level->rows[r].cells;
                if (static_cast<size_t>(x) >= cells.size()) continue;
                const BoxColor color = cells[static_cast<size_t>(x)];
                // Level rows are listed from y 18 downwards: row 0 lands at y 18, row 3 at y 15.
                if (color != BoxColor::Space) SpawnBox({x, 18 - static_cast<int>(r)}, color);
            }
        }
    }
    rotatePivot = Location(0, 0);
    score = 0;
    nextType = PieceType::None;
    holdType = -1;
}

void ControlGame::LoadMissions() {
    const LevelInfo* level = CurrentLevel();
    const Mission first = level != nullptr ? level->misson1 : Mission{};
    const Mission second = level != nullptr ? level->misson2 : Mission{};
    mission1Type = first.type;
    mission2Type = second.type;
    mission1Value = first.number;
    // Without a second mission type its number is ignored and the value is 0. StartGame loads the
    // missions from the current level in every mode, not just in Level.
    mission2Value = mission2Type != MissonType::None ? second.number : 0;
}
