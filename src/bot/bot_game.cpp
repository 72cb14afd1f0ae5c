#include "bot/bot_game.hpp"

#include "bot/bot_player.hpp"
#include "engine/scene/scene.hpp"
#include "playfield/control_game.hpp"
#include "replay/game_recorder.hpp"
#include "screens/ui_ingame.hpp"

namespace {

constexpr int32_t kRowPoints = 100;
constexpr int32_t kPiecePoints = 8;

}  // namespace

bool GameLost(const engine::Scene& scene) {
    const ControlGame* game = scene.Find<ControlGame>();
    return game != nullptr && game->GetScene().Routines().IsRunning(game->CountdownRoutine());
}

bool GameWon(const engine::Scene& scene) {
    const UIIngame* display = scene.Find<UIIngame>();
    return display != nullptr && display->winMenu && display->winMenu->ActiveInHierarchy();
}

namespace bot {

PlayedGame PlayOut(engine::Scene& scene, int64_t maxPieces) {
    PlayedGame result;
    BotPlayer player;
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
        scene.Step();
        if (scene.GetClock().DeltaTime() > 0.0) ++result.steps;
    }
    // A player who does not watch a video for a revival lets the game end.
    if (result.lost) game.GameOver();
    scene.ForEach<GameRecorder>([&result](GameRecorder& recorder) {
        recorder.EndNow();
        result.replay = recorder.LastFinished();
    });
    return result;
}

}  // namespace bot
