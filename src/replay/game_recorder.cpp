#include "replay/game_recorder.hpp"

#include "engine/scene/scene.hpp"
#include "flow/event_dispatcher.hpp"
#include "playfield/control_game.hpp"
#include "replay/replay_archive.hpp"
#include "replay/state_hash.hpp"
#include "store/game_manager.hpp"

namespace {

// The saved game a resumed start reads, as the store holds it. A fresh start reads only what
// no piece of the new game depends on (the pivot and colours an earlier game left, the best).
std::vector<std::pair<std::string, engine::PrefsValue>> SavedGame(engine::Scene& scene,
                                                                  GameMode mode) {
    std::vector<std::pair<std::string, engine::PrefsValue>> saved;
    const engine::KeyValueStore& prefs = scene.Store();
    const GameManager* store = SavedGameOf(scene, mode);
    if (store == nullptr || store->GetNextPiece() == -1) return saved;
    for (const GameManager::SavedKey& key : store->SavedKeys()) {
        if (!prefs.HasKey(key.key)) continue;
        if (key.text) {
            saved.emplace_back(key.key, prefs.GetString(key.key));
        } else {
            saved.emplace_back(key.key, prefs.GetInt(key.key));
        }
    }
    return saved;
}

}  // namespace

void GameRecorder::OnCreate() {
    // The table is read and tried for writes at start, not at the first game's end.
    GetScene().Store().DefineTable(ReplayTable());
    ControlGame* game = GetScene().Find<ControlGame>();
    if (game == nullptr) return;
    const engine::Ref<GameRecorder> self = engine::RefTo(*this);
    PlayObserver& observer = game->observer;
    observer.gameStarting = [self] {
        if (self) self->GameStarting();
    };
    observer.gameStarted = [self] {
        if (self) self->GameStarted();
    };
    observer.gameLeaving = [self] {
        if (self) self->EndNow();
    };
    observer.command = [self](const GameCommand& command) {
        if (self) self->Record(command);
    };
}

void GameRecorder::OnStart() {
    using Observer::MakeCallback;
    // After the game's own handlers, which leave the board as it is on these events.
    Observer::RegisterListener(*this, EventID::Lost, MakeCallback(*this, &GameRecorder::OnLost));
    Observer::RegisterListener(*this, EventID::Win, MakeCallback(*this, &GameRecorder::OnWin));
    Observer::RegisterListener(*this, EventID::GameOver,
                               MakeCallback(*this, &GameRecorder::OnGameOver));
}

void GameRecorder::GameStarting() {
    if (recording_) Finish(ReplayEnding::Left);
    const ControlGame& game = GetScene().Get<ControlGame>();
    starting_ = Replay{};
    starting_.mode = game.gameMode;
    starting_.random = GetScene().Rng().State();
    starting_.timings = {game.timeToMoveDownLow, game.timeToMoveDownHigh, game.timeToHorizontal,
                         game.timeToDestroyRow};
    starting_.player = game.playSettings;
    starting_.currentType = static_cast<int32_t>(game.currentType);
    starting_.countTime = game.countTime;
    starting_.saved = SavedGame(GetScene(), game.gameMode);
}

void GameRecorder::GameStarted() {
    const ControlGame& game = GetScene().Get<ControlGame>();
    current_ = starting_;
    // The level as the start read it: an index past the last level reads the last one. An
    // outside level is the first and only one of its own list (as a link's replay names it),
    // and its games are not archived beside those of the series.
    outside_ = game.outside.has_value() && game.gameMode == GameMode::Level;
    current_.level = outside_ ? 1 : game.levelIndex + 1;
    const LevelInfo* level = game.PlayingLevel();
    if (game.gameMode == GameMode::Level && level != nullptr)
        current_.levelHash = LevelHash(*level);
    recording_ = true;
    lost_ = false;
    wonNow_ = false;
}

void GameRecorder::Record(const GameCommand& command) {
    if (!recording_) return;
    ReplayCommand entry;
    entry.command = command;
    entry.step = current_.steps;
    // Given while a step runs game time (a control let go as a menu opens): it belongs to
    // that step. Given while time stands still, it is as good as given between steps.
    const engine::Scene& scene = GetScene();
    if (scene.InStep() && scene.GetClock().DeltaTime() > 0.0) {
        entry.inStep = true;
        entry.step += 1;
    }
    entry.check = ShortCheck(GameStateHash(GetScene().Get<ControlGame>(), entry.step));
    current_.commands.push_back(entry);
    if (command.command == Command::Revive) lost_ = false;
    // A hard drop between steps that did the missions ends the game with itself.
    if (wonNow_ && !scene.InStep()) Finish(ReplayEnding::Won);
}

void GameRecorder::OnLateUpdate() {
    if (!recording_) return;
    if (GetScene().GetClock().DeltaTime() > 0.0) ++current_.steps;
    if (wonNow_) Finish(ReplayEnding::Won);
}

void GameRecorder::OnSkippedSteps(int64_t steps) {
    if (recording_ && GetScene().GetClock().DeltaTime() > 0.0) current_.steps += steps;
}

void GameRecorder::OnLost() {
    lost_ = true;
}

void GameRecorder::OnWin() {
    // The step that did the missions goes on to its end (the next piece enters), and so does
    // the hard drop that did them between steps: the game ends with either.
    if (recording_) wonNow_ = true;
}

void GameRecorder::OnGameOver() {
    if (recording_ && lost_) Finish(ReplayEnding::Over);
}

void GameRecorder::EndNow() {
    if (recording_) Finish(ReplayEnding::Left);
}

void GameRecorder::Finish(ReplayEnding ending) {
    const ControlGame& game = GetScene().Get<ControlGame>();
    current_.ending = ending;
    current_.score = game.score;
    current_.hash = GameStateHash(game, current_.steps);
    recording_ = false;
    wonNow_ = false;
    finished_ = current_;
    if (archive && !outside_) ArchiveReplay(GetScene().Store(), current_);
}
