#include "app/bot_games.hpp"

#include <nlohmann/json.hpp>

#include "app/game_session.hpp"
#include "bot/bot_game.hpp"
#include "engine/scene/scene.hpp"
#include "replay/replay_text.hpp"
#include "screens/ui_home.hpp"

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
    const bot::PlayedGame played = bot::PlayOut(scene, maxPieces);
    result.rows = played.rows;
    result.score = played.score;
    result.pieces = played.pieces;
    result.steps = played.steps;
    result.won = played.won;
    result.lost = played.lost;
    if (played.replay) result.replay = ReplayToText(*played.replay);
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
