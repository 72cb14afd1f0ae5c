#include "app/game_app.hpp"

#include <chrono>
#include <filesystem>

#include "ads/scripted_ads.hpp"
#include "engine/prefs/sqlite_store.hpp"
#include "playfield/control_game.hpp"
#include "replay/game_recorder.hpp"
#include "scene/game_scene.hpp"
#include "scene/settings.hpp"
#include "store/level_loader.hpp"

namespace {

namespace fs = std::filesystem;

// A data path given relatively is looked up beside the working folder first, then in the
// source tree the binary was built from, so a build runs from any folder.
std::string ResolveData(const std::string& path) {
    if (path.empty() || fs::path(path).is_absolute() || fs::exists(path)) return path;
    const fs::path fromSource = fs::path(BOXFALL_SOURCE_DIR) / path;
    return fs::exists(fromSource) ? fromSource.string() : path;
}

uint64_t ClockSeed() {
    return static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

engine::Services MakeServices(const Options& options, bool headless,
                              std::unique_ptr<engine::KeyValueStore> store) {
    engine::Services services;
    if (store) {
        services.store = std::move(store);
    } else {
        const std::string path =
            options.storePath.empty() ? engine::SqliteStore::DefaultStorePath() : options.storePath;
        services.store = engine::OpenStore(path);
    }
    if (headless) {
        services.platform = std::make_unique<engine::RecordingPlatform>();
    } else {
        services.platform = std::make_unique<engine::DesktopPlatform>();
    }
    services.random.Seed(options.seed.value_or(ClockSeed()));
    return services;
}

}  // namespace

GameAppResult BuildGameApp(const Options& options, bool headless,
                           std::unique_ptr<engine::KeyValueStore> store) {
    GameAppResult result;
    const SettingsResult settings = LoadSettings(ResolveData(options.settingsFile));
    if (!settings.error.empty()) {
        result.error = settings.error;
        return result;
    }
    engine::Services services = MakeServices(options, headless, std::move(store));
    engine::Log& log = services.log;
    auto levels = LoadLevels(ResolveData(options.levelsDir),
                             [&log](const std::string& line) { log.Warning(line); });
    if (!levels.Ok()) {
        result.error = levels.Error();
        return result;
    }
    services.platform->SetAppIdentifier(settings.settings.appIdentifier);

    GameSceneConfig config;
    config.controlGame = settings.settings.controlGame;
    config.ads = settings.settings.ads;
    config.levels = std::move(levels).Value();
    config.scriptedAds = headless;
    result.app.scene = std::make_unique<engine::Scene>(std::move(services));
    engine::Scene& scene = *result.app.scene;
    BuildGameScene(scene, config);
    scene.ForEach<engine::Camera>([&](engine::Camera& camera) { result.app.camera = &camera; });
    scene.ForEach<ScriptedAds>([&](ScriptedAds& ads) { result.app.scriptedAds = &ads; });
    // Start-up ends with the first frame, where every component takes its first step; a
    // player's first input always comes after it.
    scene.Step(options.dt);
    return result;
}

void QuitGame(engine::Scene& scene) {
    if (ControlGame::instance) ControlGame::instance->OnApplicationQuit();
    // A game still running when the program closes is kept as one that was left.
    scene.ForEach<GameRecorder>([](GameRecorder& recorder) { recorder.EndNow(); });
    scene.Store().CommitFrame();
}
