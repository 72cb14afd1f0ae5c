#include "replay/replay_player.hpp"

#include "engine/prefs/memory_store.hpp"
#include "engine/scene/scene.hpp"
#include "playfield/control_game.hpp"
#include "replay/game_recorder.hpp"
#include "replay/replay_text.hpp"
#include "replay/state_hash.hpp"
#include "scene/controls.hpp"
#include "screens/ui_home.hpp"

namespace {

// A playback whose game stands still this long (a difference froze it) has ended.
constexpr int kIdleStepLimit = 20 * 60;

std::string Described(const ReplayCommand& command) {
    return "'" + CommandName(command.command) + "' at step " + std::to_string(command.step);
}

}  // namespace

std::unique_ptr<engine::KeyValueStore> ReplayStore(const Replay& replay) {
    auto store = std::make_unique<engine::MemoryStore>();
    for (const auto& [key, value] : replay.saved) {
        // Whatever is not an int is read as a string; std::get throws if the value holds neither.
        if (const int* number = std::get_if<int>(&value)) {
            store->SetInt(key, *number);
        } else {
            store->SetString(key, std::get<std::string>(value));
        }
    }
    return store;
}

std::string ReplayPlayer::Begin(Replay replay) {
    replay_ = std::move(replay);
    GetScene().ForEach<GameRecorder>([this](GameRecorder& recorder) {
        recorder.archive = false;
        recorder_ = engine::RefTo(recorder);
    });
    if (GetScene().Find<ControlGame>() == nullptr || GetScene().Find<UIHome>() == nullptr ||
        GetScene().Find<GameControls>() == nullptr || !recorder_) {
        return "the scene has no game to replay";
    }
    ControlGame& game = GetScene().Get<ControlGame>();
    const auto levels = static_cast<int32_t>(game.levels.size());
    if (replay_.level > levels) {
        return "the replay is of level " + std::to_string(replay_.level) + " and there are " +
               std::to_string(levels) + " levels";
    }
    const LevelInfo& level = game.levels[static_cast<size_t>(replay_.level - 1)];
    if (replay_.mode == GameMode::Level && LevelHash(level) != replay_.levelHash) {
        return "level " + std::to_string(replay_.level) +
               " is not the level the replay was recorded on (it has been changed)";
    }
    game.timeToMoveDownLow = replay_.timings.timeToMoveDownLow;
    game.timeToMoveDownHigh = replay_.timings.timeToMoveDownHigh;
    game.timeToHorizontal = replay_.timings.timeToHorizontal;
    game.timeToDestroyRow = replay_.timings.timeToDestroyRow;
    game.playSettings = replay_.player;
    game.currentType = static_cast<PieceType>(replay_.currentType);
    game.countTime = replay_.countTime;
    game.levelIndex = replay_.level - 1;
    GetScene().Rng().SetState(replay_.random);
    GetScene().Get<UIHome>().StartAs(replay_.mode, replay_.level);
    if (!recorder_->Recording()) return "the replay's game did not start";
    CheckEnd();
    return {};
}

int64_t ReplayPlayer::Steps() const {
    return recorder_ ? recorder_->Steps() : 0;
}

void ReplayPlayer::BeforeStep() {
    // Several commands may share a step, so this loops until the first one that is not due. With
    // 12 steps done, "12" goes in here, while "13*" waits for OnUpdate in the next step.
    while (!verdict_.done && next_ < replay_.commands.size()) {
        const ReplayCommand& command = replay_.commands[next_];
        if (command.inStep || command.step != Steps()) break;
        Give(command);
    }
    CheckEnd();
}

void ReplayPlayer::OnUpdate() {
    if (verdict_.done || !(GetScene().GetClock().DeltaTime() > 0.0)) return;
    while (!verdict_.done && next_ < replay_.commands.size()) {
        const ReplayCommand& command = replay_.commands[next_];
        // The running step is not counted yet, hence the + 1: with 12 steps done, the commands
        // marked "13*" belong to this update.
        if (!command.inStep || command.step != Steps() + 1) break;
        Give(command);
    }
}

void ReplayPlayer::AfterStep() {
    if (verdict_.done) return;
    // Any progress sets the count back to 0, so only an unbroken standstill of 1201 calls goes
    // over the limit of 1200.
    idleSteps_ = Steps() == lastSteps_ ? idleSteps_ + 1 : 0;
    lastSteps_ = Steps();
    if (idleSteps_ > kIdleStepLimit) {
        Differ(Steps(), "the game stood still at step " + std::to_string(Steps()) +
                            " while the recording goes on to step " +
                            std::to_string(replay_.steps));
    }
}

void ReplayPlayer::Give(const ReplayCommand& command) {
    const size_t recordedBefore = recorder_->Current().commands.size();
    GetScene().Get<GameControls>().Give(command.command);
    ++next_;
    const auto& recorded = recorder_->Current().commands;
    if (!recorder_->Recording() || recorded.size() != recordedBefore + 1) {
        return Differ(command.step, "the game had ended before " + Described(command));
    }
    ReplayCommand expected = command;
    if (!replay_.commandChecks) expected.check = recorded.back().check;
    if (!(recorded.back() == expected)) {
        Differ(command.step, "the game differs from the recording after " + Described(command));
    }
}

void ReplayPlayer::CheckEnd() {
    if (verdict_.done) return;
    const int64_t steps = Steps();
    if (steps > replay_.steps || (steps < replay_.steps && !recorder_->Recording())) {
        return Differ(steps, "the game ended at step " + std::to_string(steps) +
                                 "; the recording ends at step " + std::to_string(replay_.steps));
    }
    if (steps < replay_.steps || next_ < replay_.commands.size()) return;
    if (GameStateHash(GetScene().Get<ControlGame>(), steps) != replay_.hash) {
        return Differ(steps, "the game's state at its end differs from the recording's");
    }
    verdict_ = {true, true, steps, "the replay matches its recording"};
}

void ReplayPlayer::Differ(int64_t step, std::string detail) {
    verdict_ = {true, false, step, std::move(detail)};
}
