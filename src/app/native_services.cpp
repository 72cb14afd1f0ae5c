#include "app/game_app.hpp"
#include "engine/prefs/sqlite_store.hpp"

GameAppResult BuildGameApp(const Options& options, bool headless) {
    engine::Services services;
    const std::string path =
        options.storePath.empty() ? engine::SqliteStore::DefaultStorePath() : options.storePath;
    std::string inUse;
    services.store = engine::OpenGameStore(path, inUse);
    if (!services.store) {
        GameAppResult refused;
        refused.error = inUse;
        refused.storeInUse = true;
        return refused;
    }
    if (headless) {
        services.platform = std::make_unique<engine::RecordingPlatform>();
    } else {
        services.platform = std::make_unique<engine::DesktopPlatform>();
    }
    return BuildGameApp(options, std::move(services), headless);
}
