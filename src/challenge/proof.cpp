#include "challenge/proof.hpp"

#include "bot/bot_game.hpp"
#include "engine/prefs/memory_store.hpp"
#include "engine/scene/scene.hpp"
#include "replay/game_recorder.hpp"
#include "screens/ui_home.hpp"

namespace challenge {

Proof ProveLevel(const GameSceneConfig& base, const LevelInfo& level, uint64_t start,
                 int64_t maxPieces) {
    engine::Services services;
    services.store = std::make_unique<engine::MemoryStore>();
    services.platform = std::make_unique<engine::RecordingPlatform>();
    engine::Scene scene(std::move(services));
    GameSceneConfig config = base;
    config.levels = {level};
    config.skippedLevels.clear();
    config.scriptedAds = true;
    BuildGameScene(scene, config);
    scene.ForEach<GameRecorder>([](GameRecorder& recorder) { recorder.archive = false; });
    scene.Step();
    scene.Rng().SetState(start);
    scene.Get<UIHome>().StartAs(GameMode::Level, 1);
    const bot::PlayedGame played = bot::PlayOut(scene, maxPieces);
    return {played.won, played.pieces, played.steps};
}

}  // namespace challenge
