#include "challenge/challenge_screen.hpp"

#include "challenge/challenge_link.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/single_instance.hpp"
#include "flow/event_dispatcher.hpp"
#include "playfield/control_game.hpp"
#include "replay/game_recorder.hpp"
#include "replay/state_hash.hpp"
#include "scene/controls.hpp"
#include "screens/control_ui.hpp"
#include "screens/level_card.hpp"
#include "screens/ui_home.hpp"
#include "screens/ui_ingame.hpp"

namespace {

constexpr float kNoticeSeconds = 8.0f;
// The end of a watched game stays on screen this long before the card comes back.
constexpr float kWatchEndSeconds = 1.5f;
constexpr int kStepsPerSecond = 60;

void Show(const engine::Ref<engine::GameObject>& object, bool visible) {
    if (object) object->SetActive(visible);
}

std::string Clock(int64_t steps) {
    const int64_t seconds = steps / kStepsPerSecond;
    const int64_t part = seconds % 60;
    return std::to_string(seconds / 60) + (part < 10 ? ":0" : ":") + std::to_string(part);
}

}  // namespace

std::string SenderLine(const Replay& replay) {
    const std::string points = std::to_string(replay.score) + " points";
    switch (replay.ending) {
        case ReplayEnding::Won:
            return "SENDER: won with " + points + " in " + Clock(replay.steps);
        case ReplayEnding::Over:
            return "SENDER: " + points + ", lost after " + Clock(replay.steps);
        case ReplayEnding::Left:
            break;
    }
    return "SENDER: " + points + ", left after " + Clock(replay.steps);
}

void ChallengeScreen::OnCreate() {
    engine::ClaimInstance(*this);
}

void ChallengeScreen::OnStart() {
    // After the in-game display's own handler, which leaves the level list open.
    Observer::RegisterListener(*this, EventID::ReturnHome,
                               Observer::MakeCallback(*this, &ChallengeScreen::OnReturnHome));
    GetScene().ForEach<GameRecorder>(
        [this](GameRecorder& recorder) { recorder_ = engine::RefTo(recorder); });
}

std::string ChallengeScreen::OpenLink(std::string_view link) {
    challenge::ChallengeRead read = challenge::ReadChallengeLink(link);
    if (read.error.empty()) {
        Open(std::move(read.challenge));
        return {};
    }
    if (notice) {
        notice->text = read.error;
        notice->Object().SetActive(true);
        StopRoutine(noticeHide_);
        noticeHide_ = StartRoutine(HideNoticeLater());
    }
    return read.error;
}

engine::Routine ChallengeScreen::HideNoticeLater() {
    co_await engine::WaitRealSeconds(kNoticeSeconds);
    if (notice) notice->Object().SetActive(false);
}

void ChallengeScreen::Open(challenge::Challenge challenge) {
    if (watching_) StopWatching();
    current_ = std::move(challenge);
    const challenge::Challenge& c = *current_;
    if (title) title->text = c.level.levelName;
    const Mission shown[] = {c.level.misson1, c.level.misson2};
    for (size_t i = 0; i < missions.size(); ++i) {
        if (!missions[i]) continue;
        missions[i]->text = MissionWords(shown[i]);
        missions[i]->Object().SetActive(!missions[i]->text.empty());
    }
    const std::string lines[] = {
        c.computerPieces > 0 ? "COMPUTER: won in " + std::to_string(c.computerPieces) + " pieces"
                             : std::string(),
        c.replay ? SenderLine(*c.replay) : std::string()};
    for (size_t i = 0; i < records.size(); ++i) {
        if (!records[i]) continue;
        records[i]->text = lines[i];
        records[i]->Object().SetActive(!lines[i].empty());
    }
    Show(watchButton, c.replay.has_value());
    Show(card, true);
}

void ChallengeScreen::Close() {
    Show(card, false);
}

bool ChallengeScreen::IsOpen() const {
    return card && card->ActiveInHierarchy();
}

void ChallengeScreen::StartGame(uint64_t start) {
    engine::Scene& scene = GetScene();
    ControlGame& game = scene.Get<ControlGame>();
    game.ReturnHome();  // a game still on screen is left first
    scene.Get<UIHome>().ChangeMode(static_cast<int32_t>(GameMode::Level));
    UIIngame& ui = scene.Get<UIIngame>();
    ui.OnRestart();
    if (game.playField) game.playField->SetActive(true);
    game.outside = OutsideLevel{current_->level, start};
    game.StartGame();
    scene.Get<ControlUI>().ChangeMenu(1);
    ui.DisplayLevel();
    ui.DisplayMission1();
    ui.DisplayMission2();
}

void ChallengeScreen::Play() {
    if (!current_) return;
    Close();
    StartGame(challenge::StartState(*current_));
}

void ChallengeScreen::Watch() {
    if (!current_ || !current_->replay || !recorder_) return;
    Close();
    const Replay& replay = *current_->replay;
    ControlGame& game = GetScene().Get<ControlGame>();
    game.ReturnHome();
    playerSettings_ = game.playSettings;
    playerTimings_ = {game.timeToMoveDownLow, game.timeToMoveDownHigh, game.timeToHorizontal,
                      game.timeToDestroyRow};
    game.timeToMoveDownLow = replay.timings.timeToMoveDownLow;
    game.timeToMoveDownHigh = replay.timings.timeToMoveDownHigh;
    game.timeToHorizontal = replay.timings.timeToHorizontal;
    game.timeToDestroyRow = replay.timings.timeToDestroyRow;
    game.playSettings = replay.player;
    game.currentType = static_cast<PieceType>(replay.currentType);
    game.countTime = replay.countTime;
    watching_ = true;
    watchEnded_ = false;
    watchMatched_.reset();
    next_ = 0;
    if (auto* controls = GetScene().Find<GameControls>())
        controls->watchStopper = [this] { GetScene().Get<ControlGame>().ReturnHome(); };
    StartGame(replay.random);
    GiveDue(false);
}

int64_t ChallengeScreen::WatchedSteps() const {
    return recorder_ ? recorder_->Steps() : 0;
}

// The commands due now: between steps those given after the steps played so far, inside a
// step those given in the step now running.
void ChallengeScreen::GiveDue(bool inStep) {
    const Replay& replay = *current_->replay;
    GameControls* controls = GetScene().Find<GameControls>();
    if (controls == nullptr) return;
    const int64_t step = WatchedSteps() + (inStep ? 1 : 0);
    while (next_ < replay.commands.size()) {
        const ReplayCommand& command = replay.commands[next_];
        if (command.inStep != inStep || command.step != step) break;
        controls->Give(command.command);
        ++next_;
    }
}

void ChallengeScreen::OnUpdate() {
    if (!watching_ || watchEnded_ || !(GetScene().GetClock().DeltaTime() > 0.0)) return;
    GiveDue(true);
}

void ChallengeScreen::OnLateUpdate() {
    if (!watching_ || watchEnded_) return;
    // Every step of the watched game runs in full: a command may be due at any of them.
    GetScene().WakeAtFrame(GetScene().GetClock().FrameCount() + 1);
    GiveDue(false);
    const Replay& replay = *current_->replay;
    if (next_ >= replay.commands.size() && WatchedSteps() >= replay.steps) {
        watchEnded_ = true;
        watchMatched_ = GameStateHash(GetScene().Get<ControlGame>(), WatchedSteps()) == replay.hash;
        StartRoutine(BackToCardLater());
    }
}

engine::Routine ChallengeScreen::BackToCardLater() {
    co_await engine::WaitRealSeconds(kWatchEndSeconds);
    if (watching_) GetScene().Get<ControlGame>().ReturnHome();
}

void ChallengeScreen::StopWatching() {
    watching_ = false;
    ControlGame& game = GetScene().Get<ControlGame>();
    game.playSettings = playerSettings_;
    game.timeToMoveDownLow = playerTimings_.timeToMoveDownLow;
    game.timeToMoveDownHigh = playerTimings_.timeToMoveDownHigh;
    game.timeToHorizontal = playerTimings_.timeToHorizontal;
    game.timeToDestroyRow = playerTimings_.timeToDestroyRow;
    if (auto* controls = GetScene().Find<GameControls>()) controls->watchStopper = nullptr;
}

void ChallengeScreen::OnReturnHome() {
    ControlGame& game = GetScene().Get<ControlGame>();
    if (!game.outside) return;
    game.outside.reset();
    const bool watched = watching_;
    if (watching_) StopWatching();
    // Home from a challenge is the home panel, not the level list.
    UIHome& home = GetScene().Get<UIHome>();
    Show(home.ChangeLevel, false);
    Show(home.Home, true);
    // After a watched game the card offers the challenge itself.
    if (watched && current_) Open(*current_);
}
