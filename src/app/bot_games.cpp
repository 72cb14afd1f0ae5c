#include "app/bot_games.hpp"

#include <nlohmann/json.hpp>

#include "app/game_session.hpp"
#include "bot/bot_player.hpp"
#include "engine/scene/scene.hpp"
#include "playfield/control_game.hpp"
#include "replay/game_recorder.hpp"
#include "replay/replay_text.hpp"
#include "screens/ui_home.hpp"

namespace {

constexpr int32_t kRowPoints = 100;
constexpr int32_t kPiecePoints = 8;

}  // namespace

BotGameResult PlayBotGame(const Options& options, GameMode mode, int32_t level, uint64_t seed,
                          int64_t maxPieces) {
    BotGameResult result;
    result.seed = seed;
    result.mode = mode;
    result.level = level;
    GameAppResult built = BuildSessionApp(options, seed, true);
    if (!built.error.empty()) {
        result.error = built.error;
        return result;
    }
    GameApp& app = built.app;
    result.error = LevelOptionError(level, app);
    if (!result.error.empty()) {
        result.badUsage = true;
        return result;
    }
    engine::Scene& scene = *app.scene;
    scene.Get<UIHome>().StartAs(mode, level);
    bot::BotPlayer player;
    ControlGame& game = scene.Get<ControlGame>();
    for (;;) {
        result.rows = game.CountLine();
        result.score = game.score;
        result.pieces = (result.score - kRowPoints * result.rows) / kPiecePoints;
        result.won = GameWon(scene);
        result.lost = GameLost(scene);
        if (result.won || result.lost) break;
        if (maxPieces > 0 && result.pieces >= maxPieces) break;
        player.Act(scene);
        StepGame(app);
        if (app.scene->GetClock().DeltaTime() > 0.0) ++result.steps;
    }
    // A player who does not watch a video for a revival lets the game end.
    if (result.lost) game.GameOver();
    app.scene->ForEach<GameRecorder>([&result](GameRecorder& recorder) {
        recorder.EndNow();
        if (recorder.LastFinished()) result.replay = ReplayToText(*recorder.LastFinished());
    });
    return result;
}

std::string BotGameJson(int game, const BotGameResult& result) {
    nlohmann::json line = {
        {"game", game},          {"seed", result.seed},   {"mode", ModeName(result.mode)},
        {"rows", result.rows},   {"score", result.score}, {"pieces", result.pieces},
        {"steps", result.steps}, {"won", result.won}};
    if (result.mode == GameMode::Level) line["level"] = result.level;
    return line.dump();
}

int RunBotGames(const Options& options, std::ostream& out, std::ostream& err) {
    const uint64_t first = options.seed.value_or(1);
    for (int i = 0; i < options.games; ++i) {
        const BotGameResult result =
            PlayBotGame(options, options.mode, options.level, first + static_cast<uint64_t>(i),
                        options.maxPieces);
        if (!result.error.empty()) {
            err << "boxfall: " << result.error << '\n';
            return result.badUsage ? kExitBadUsage : kExitBadData;
        }
        out << BotGameJson(i + 1, result) << '\n';
        out.flush();
    }
    return 0;
}
