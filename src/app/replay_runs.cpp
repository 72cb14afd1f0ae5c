#include "app/replay_runs.hpp"

#include <nlohmann/json.hpp>

#include "app/game_session.hpp"
#include "engine/platform/small_file.hpp"
#include "engine/scene/scene.hpp"

namespace {

// A replay of a day of play, a command every few steps, is about 2 MiB.
constexpr std::uintmax_t kMaxReplayFileBytes = 4u << 20;

}  // namespace

ReplayParse ReadReplayFile(const std::string& path) {
    const engine::SmallFile file = engine::ReadSmallFile(path, kMaxReplayFileBytes);
    if (!file.Ok()) return {{}, path + ": cannot read the replay file: " + file.error};
    ReplayParse parsed = ParseReplay(file.text);
    if (!parsed.error.empty()) parsed.error = path + ": " + parsed.error;
    return parsed;
}

ReplayApp BeginReplay(const Options& options, const Replay& replay, bool headless) {
    ReplayApp result;
    GameAppResult built = BuildSessionApp(options, 0, headless, ReplayStore(replay));
    result.app = std::move(built.app);
    result.error = built.error;
    // After a failed build `player` is still null, so `error` has to be checked before
    // PlayToVerdict dereferences it.
    if (!result.error.empty()) return result;
    result.player = &result.app.scene->CreateObject("ReplayPlayer").AddComponent<ReplayPlayer>();
    result.error = result.player->Begin(replay);
    return result;
}

ReplayVerdict PlayToVerdict(ReplayApp& replay) {
    ReplayPlayer& player = *replay.player;
    for (;;) {
        // The verdict is read between BeforeStep and StepGame, so once it is done the game takes
        // no further step. A difference noted in AfterStep is therefore picked up on the next turn
        // of the loop.
        player.BeforeStep();
        if (player.Verdict().done) return player.Verdict();
        StepGame(replay.app);
        player.AfterStep();
    }
}

int RunReplayHeadless(const Options& options, std::ostream& out, std::ostream& err) {
    const ReplayParse parsed = ReadReplayFile(options.replay);
    if (!parsed.error.empty()) {
        err << "boxfall: " << parsed.error << '\n';
        return 2;
    }
    ReplayApp replay = BeginReplay(options, parsed.replay, true);
    if (!replay.error.empty()) {
        err << "boxfall: " << options.replay << ": " << replay.error << '\n';
        return 2;
    }
    const ReplayVerdict verdict = PlayToVerdict(replay);
    nlohmann::json line = {{"replay", options.replay},
                           {"matched", verdict.matched},
                           {"step", verdict.step},
                           {"steps", parsed.replay.steps},
                           {"detail", verdict.detail}};
    out << line.dump() << '\n';
    // A mismatch still prints the JSON line above; the message on `err` and exit code 1 come in
    // addition.
    if (verdict.matched) return 0;
    err << "boxfall: " << options.replay << ": step " << verdict.step << ": " << verdict.detail
        << '\n';
    return 1;
}
