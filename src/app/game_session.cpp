#include "app/game_session.hpp"

#include "engine/prefs/memory_store.hpp"
#include "playfield/control_game.hpp"
#include "scene/controls.hpp"
#include "screens/level_change.hpp"
#include "screens/ui_ingame.hpp"
#include "store/level_progress.hpp"

GameAppResult BuildSessionApp(const Options& options, uint64_t seed, bool headless,
                              std::unique_ptr<engine::KeyValueStore> store) {
    Options session = options;
    session.seed = seed;
    engine::Services services;
    services.store = store ? std::move(store) : std::make_unique<engine::MemoryStore>();
    services.platform = std::make_unique<engine::RecordingPlatform>();
    GameAppResult built = BuildGameApp(session, std::move(services), headless);
    if (!built.error.empty() || !ControlGame::instance || !LevelManager::instance) return built;
    const auto count = static_cast<int32_t>(ControlGame::instance->levels.size());
    while (UnlockedLevelCount() < count)
        LevelManager::instance->SetLevel(UnlockedLevelCount());
    return built;
}

std::string LevelOptionError(int32_t level, const GameApp& app) {
    size_t levels = 0;
    app.scene->ForEach<ControlGame>([&levels](ControlGame& game) { levels = game.levels.size(); });
    if (level >= 1 && static_cast<size_t>(level) <= levels) return {};
    return "--level " + std::to_string(level) + ": the game has levels 1 to " +
           std::to_string(levels);
}

void StepGame(GameApp& app) {
    app.scene->Step();
}

bool TakesControls() {
    return GameControls::instance && GameControls::instance->Playing();
}

bool GameLost() {
    const ControlGame* game = ControlGame::instance.Get();
    return game != nullptr && game->GetScene().Routines().IsRunning(game->CountdownRoutine());
}

bool GameWon() {
    const UIIngame* display = UIIngame::instance.Get();
    return display != nullptr && display->winMenu && display->winMenu->ActiveInHierarchy();
}
