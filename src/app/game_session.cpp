#include "app/game_session.hpp"

#include "engine/prefs/memory_store.hpp"
#include "engine/scene/scene.hpp"
#include "playfield/control_game.hpp"
#include "scene/controls.hpp"
#include "screens/level_change.hpp"
#include "store/level_progress.hpp"

GameAppResult BuildSessionApp(const Options& options, uint64_t seed, bool headless,
                              std::unique_ptr<engine::KeyValueStore> store) {
    Options session = options;
    session.seed = seed;
    engine::Services services;
    services.store = store ? std::move(store) : std::make_unique<engine::MemoryStore>();
    services.platform = std::make_unique<engine::RecordingPlatform>();
    GameAppResult built = BuildGameApp(session, std::move(services), headless);
    if (built.error.empty()) UnlockEveryLevel(*built.app.scene);
    return built;
}

void UnlockEveryLevel(const engine::Scene& scene) {
    const ControlGame* game = scene.Find<ControlGame>();
    LevelManager* progress = scene.Find<LevelManager>();
    if (game == nullptr || progress == nullptr) return;
    const auto count = static_cast<int32_t>(game->levels.size());
    while (UnlockedLevelCount(scene) < count)
        progress->SetLevel(UnlockedLevelCount(scene));
}

std::string LevelOptionError(int32_t level, const GameApp& app) {
    const ControlGame* game = app.scene->Find<ControlGame>();
    const size_t levels = game != nullptr ? game->levels.size() : 0;
    if (level >= 1 && static_cast<size_t>(level) <= levels) return {};
    return "--level " + std::to_string(level) + ": the game has levels 1 to " +
           std::to_string(levels);
}

void StepGame(GameApp& app) {
    app.scene->Step();
}
