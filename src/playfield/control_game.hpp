#pragma once
#include <array>
#include <cassert>
#include <functional>
#include <optional>
#include <vector>

#include "engine/audio/sound.hpp"
#include "engine/render/camera.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/math.hpp"
#include "engine/scene/prefab.hpp"
#include "engine/time/routine.hpp"
#include "flow/flow_state.hpp"
#include "playfield/control_box.hpp"
#include "playfield/game_types.hpp"
#include "playfield/move_rules.hpp"
#include "playfield/play_observer.hpp"
#include "playfield/play_settings.hpp"
#include "store/level_info.hpp"
#include "store/records.hpp"

/// A board cell's box; the board-box pool owns it. Never delete a box directly.
using BoxRef = engine::Ref<ControlBox>;
/// Colour templates indexed by BoxColor value (index 8 stays empty).
using BoxTemplates = std::array<engine::Prefab, 10>;

/// A level played from outside the series (a challenge link's, the day's puzzle), always from
/// the same start of the piece generator: every start of it, a restart too, draws the same
/// pieces. Winning it unlocks nothing.
struct OutsideLevel {
    LevelInfo level;
    uint64_t start = 0;  ///< the piece generator's state at the game's start
};

/// The game controller: the board, the falling piece, the rules and the flow of a game.
/// One lives in each scene, found with `scene.Get<ControlGame>()`. Its member functions are
/// defined in the file of the concern they belong to (board.cpp, fall_tick.cpp, ...).
class ControlGame : public engine::Component {
public:
    // Scene values.
    BoxTemplates box;
    engine::AudioClip win, lost, gameOver, destroyRow, rotate, down;
    engine::Prefab audio;
    engine::Ref<engine::GameObject> menu, background, playField;
    engine::Ref<engine::Camera> camera;  ///< the view whose height the background fills
    engine::Vec2 firstPos{};             ///< world position of cell (0, 0)
    float lengthOfBox = 0.0f;            ///< world distance between neighbouring cells

    // Fall periods, seconds.
    float timeToMoveDown = 0.0f;
    float timeToMoveDownHigh = 0.05f;
    float timeToMoveDownLow = 0.5f;
    float timeToHorizontal = 0.1f;
    /// The player's settings that change play.
    PlaySettings playSettings;
    float soundVolume = 1.0f;  ///< effects volume, 0 to 1

    PieceType currentType = PieceType::I;
    PieceType nextType = PieceType::I;
    int32_t holdType = 0;
    int32_t holdColor = 0;
    int32_t nextColor = 0;
    int32_t currentColor = 0;
    int32_t score = 0;
    int32_t best = 0;
    int32_t levelIndex = 0;

    /// The board, Matrix[x][y]; an empty cell holds no box.
    std::array<std::array<BoxRef, kBoardHeight>, kBoardWidth> Matrix;
    Location rotatePivot;
    std::vector<BoxRef> currentBox;
    std::vector<Location> oldLocation;
    GameMode gameMode = GameMode::Level;

    float countTime = 5.0f;         ///< revival countdown, seconds
    float timeToDestroyRow = 0.7f;  ///< length of the row-clear effect, seconds

    int32_t mission1Value = 0;
    int32_t mission2Value = 0;
    int32_t sign = 0;  ///< direction of the sideways routine: 1 left, -1 right
    std::vector<LevelInfo> levels;
    /// While set, a Level game plays this level in place of levels[levelIndex].
    std::optional<OutsideLevel> outside;
    PlayObserver observer;  ///< told of game starts and player commands (replays)

    // Lifecycle.
    void OnCreate() override;
    void OnStart() override;
    /// Counts the play time of the game on screen.
    void OnUpdate() override;
    /// Steps skipped at rest: their game time is played time too.
    void OnSkippedSteps(int64_t steps) override {
        for (int64_t i = 0; i < steps; ++i)
            OnUpdate();
    }

    // Board and cells.
    engine::Vec2 PosOfBox(Location location) const;
    void SpawnBox(Location location, BoxColor color);
    void SpawnNewBox(Location location);
    void UpdateOldLocation();
    void UpdateMatrix();
    /// The cell `at` of Matrix; `at` must lie on the board (checked in debug builds).
    BoxRef& Cell(Location at) {
        assert(OnBoard(at));
        return Matrix[static_cast<size_t>(at.x)][static_cast<size_t>(at.y)];
    }
    const BoxRef& Cell(Location at) const {
        assert(OnBoard(at));
        return Matrix[static_cast<size_t>(at.x)][static_cast<size_t>(at.y)];
    }
    /// Every box of the board with its colour, the falling piece's included.
    rules::Grid Colors() const;
    /// The settled boxes only: what the move rules test the falling piece against.
    rules::Grid SettledColors() const;
    /// The cells of the falling piece, in box order.
    std::vector<Location> PieceCells() const;

    // Pieces.
    void SpawnPiece(PieceType type, Location pivot);

    // Fall tick.
    /// The fall routine with period `time`; `dropped` runs its lock step at once (a hard drop).
    engine::Routine MoveDown(float time, bool dropped = false);
    bool CheckDown() const;
    bool CheckDestroyRow(int RowIndex) const;
    bool CheckLost() const;
    engine::Routine DestroyRowEffect(int RowIndex);

    // Sideways movement.
    void MoveHorizontal(bool isLeft);
    void StopHorizontal();
    engine::Routine MoveHorizontalOneTime(bool isLeft);
    bool CheckHorizontal(bool isLeft) const;

    /// Carries out a command on the game as it is given. The player's inputs reach it through
    /// the scene's GameControls, which keeps what is held down.
    void Give(const GameCommand& command);
    /// A play setting changed: from now on the game follows it (a replay records the change).
    void ChangeSetting(const GameCommand& command);

    // Hard drop and the landing shadow.
    /// Rows the falling piece can still fall; 0 when it rests or there is none.
    int32_t DropDistance() const;
    /// The cells the falling piece would rest in, in box order.
    std::vector<Location> LandingCells() const;
    /// Moves the falling piece straight to its landing row and locks it there at once.
    void HardDrop();

    // Rotation.
    void Rotate();
    /// The anticlockwise turn, with the same kicks as the clockwise one.
    void RotateBack();
    int32_t CheckRotateAndHold(const std::vector<Location>& temp) const;
    bool CheckPieceItseft(Location loc) const;

    // Next piece and hold.
    void ChangeNextPiece();
    void Hold();

    // Game start.
    void StartGame();

    // Flow commands, bound to the menus.
    void Pause();
    void Continue();
    void Restart();
    void ReturnHome();
    void NextLevel();
    void Revival();
    void GameOver();
    /// What a rewarded video gives after a loss: the upper ten rows and the piece go, play goes on.
    void ApplyRevival();

    // Fall speed.
    void IncreaseSpeed();
    void DecreaseSpeed();

    // Saving the running game (public ones as declared by the game).
    void UpdateMatrixManager();
    void UpdatePivotManager();
    /// The quit path: a lost game ends at once, as its game over would.
    void OnApplicationQuit();

    // Sounds.
    void SpawnAudio(const engine::AudioClip& clip);

    // Read access to private state, for the display, the script driver and tests.
    int32_t CountLine() const { return countLine; }
    bool IsDestroyRow() const { return isDestroyRow; }
    /// True from a game start until the player returns home: the player's controls act only
    /// then.
    bool InGame() const { return flow != FlowState::Home; }
    /// True while the falling piece has come to rest and no new piece has replaced it: during
    /// the row-clear pause and after a loss. No control moves, turns or holds then.
    bool PieceSettled() const { return isLocked && !currentBox.empty(); }
    /// The falling piece answers moves, turns and holds only while the game runs and the piece
    /// is still falling: never under a menu, frozen or settled.
    bool PieceAnswersControls() const { return flow == FlowState::Playing && !PieceSettled(); }
    MissonType Mission1Type() const { return mission1Type; }
    MissonType Mission2Type() const { return mission2Type; }
    engine::RoutineHandle FallRoutine() const { return Down; }
    engine::RoutineHandle CountdownRoutine() const { return cooldown; }
    /// True while the 3-2-1 before play goes on again is counting.
    bool Resuming() const;
    /// What the running game has done: rows, pieces, play time.
    const GameTally& Tally() const { return tally; }
    FlowState Flow() const { return flow; }
    /// Lost: the lost menu, a revival asked for, or the game-over menu. The settled piece is
    /// still listed in currentBox then, but is saved as no falling piece.
    bool Lost() const;
    /// The level a Level game reads: the outside level when one is set, else levels[levelIndex]
    /// (the first one when the index lies outside the list); null without levels.
    const LevelInfo* PlayingLevel() const;

private:
    friend struct ControlGameProbe;  // tests set private state through it

    // Event handlers.
    void OnWin();
    void OnLost();
    void OnPause();
    void OnContinue();
    void OnReturnHome();
    void OnRestart();
    void OnNextLevel();
    void OnRevival();
    void OnGameOver();
    engine::Routine Count();
    // flow/resume_countdown.cpp:
    /// Play goes on after a pause: at once, or after 3, 2, 1 when the player chose so.
    void ResumePlay();
    engine::Routine ResumeCountdown();
    // flow/tally.cpp:
    /// A fresh game counts from nothing; a resumed endless game from its saved tally.
    void StartTally(bool fresh);
    void UpdateTallyManager();
    /// The finished endless game goes into the records; EndGame calls it once per game.
    void RecordFinishedGame();

    // Helpers of each concern; each block belongs to the file named beside it.
    // flow/game_start.cpp, flow/flow_commands.cpp:
    void RegisterHandlers();
    void FitToScreen();
    void ClearBoard();
    void StartEndless(class GameManager& store, bool isClassic);
    void StartLevel();
    void LoadMissions();
    const LevelInfo* CurrentLevel();
    void EndSavedGame();
    void AskInterstitial(std::function<void()> action);
    /// Leaves the game on screen: its countdown stops and a lost game ends at once.
    void LeaveGame();
    /// The end of a lost game: its best recorded, its saved game finished.
    void EndGame();
    void StopCountdown();
    /// The game runs or waits for its pause to freeze it: a lock step may still win or lose.
    bool InPlay() const { return flow == FlowState::Playing || flow == FlowState::Paused; }
    /// Lost and not yet ended by its game-over action.
    bool LostUnended() const;
    // playfield/fall_tick.cpp:
    bool FallOneRow();
    void FindFullRows();
    void LockPiece(float& time);
    int32_t ClearFullRows(float& time);
    void ClearRow(int RowIndex, float& time);
    void CountColourMission(BoxColor color);
    void DisplayMissions() const;
    void SetRowTint(int RowIndex, engine::Color tint) const;
    void StopRowEffects();
    void EndFallStep();
    // playfield/sideways.cpp, rotation.cpp, next_hold.cpp, hold_falling.cpp:
    void MoveSidewaysOnce(bool isLeft);
    void Turn(rules::Spin spin);
    /// Hold as other games have it: the falling piece goes aside, once per piece.
    void HoldFallingPiece();
    // playfield/board.cpp:
    /// Moves the falling piece and its pivot by `by` in the three steps of every move; the
    /// caller has checked that it fits there.
    void ShiftPiece(Location by);

    // flow/speed.cpp:
    /// Waits out a row clear, then replaces the fall routine: fast or at the normal period.
    engine::Routine RestartFall(bool fast);

    // Missions.
    void DecreaseScoreMission(int32_t value);
    void DecreaseLineMission(int32_t value);
    void DecreaseX2Mission(int32_t value);
    void DecreaseX3Mission(int32_t value);
    void DecreaseX4Mission(int32_t value);
    void DecreaseBlue1Mission(int32_t value);
    void DecreaseBlue2Mission(int32_t value);
    void DecreaseGreenMission(int32_t value);
    void DecreaseOrangeMission(int32_t value);
    void DecreasePuppleMission(int32_t value);
    void DecreaseRedMission(int32_t value);
    void DecreaseYellowMission(int32_t value);
    void DecreaseGreyMission(int32_t value);
    bool CheckWin() const;

    // Saving.
    void UpdateScoreManager();
    void UpdateBestManager();
    void UpdateNextCurrentManager();
    void UpdateHoldManager();
    /// The whole running game to the saved game of the mode: board, piece, pivot, next, hold
    /// and score, so that the frame's commit always holds one moment of play.
    void SaveRunningGame();

    int32_t countLine = 0;
    bool isDestroyRow = false;
    bool isLocked = false;  ///< a lock step has begun and no piece has spawned since
    std::vector<engine::RoutineHandle> rowEffects;  ///< the flashes of the last row clear
    uint32_t speedCommands = 0;  ///< speed commands given so far; the latest one decides
    MissonType mission1Type = MissonType::None;
    MissonType mission2Type = MissonType::None;
    GameTally tally;
    bool heldThisPiece = false;  ///< the falling piece came out of the hold (falling-piece rule)
    engine::RoutineHandle Down, horizontal, cooldown, resumeCount;
    float fallPeriod = 0.0f;  ///< the period of the running fall routine, seconds
    FlowState flow = FlowState::Home;
    uint32_t gameNumber = 0;  ///< told apart so that a late advertisement action skips a new game
    bool gameEnded = false;   ///< the game-over steps have run for this game
};
