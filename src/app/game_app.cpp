#include "app/game_app.hpp"

#include <chrono>

#include "ads/scripted_ads.hpp"
#include "app/data_folder.hpp"
#include "engine/platform/program_folder.hpp"
#include "engine/scene/scene.hpp"
#include "playfield/control_game.hpp"
#include "replay/game_recorder.hpp"
#include "scene/settings.hpp"
#include "store/level_loader.hpp"

namespace {

uint64_t ClockSeed() {
    return static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

}  // namespace

GameAppResult BuildGameApp(const Options& options, engine::Services services, bool headless) {
    GameAppResult result;
    const std::vector<std::filesystem::path> dataFolders =
        DataFolderCandidates(engine::ProgramFolder());
    const DataPath settingsFile = FindData(options.settingsFile, kSettingsItem, dataFolders);
    const DataPath levelsDir = FindData(options.levelsDir, kLevelsItem, dataFolders);
    if (!settingsFile.error.empty() || !levelsDir.error.empty()) {
        result.error = settingsFile.error.empty() ? levelsDir.error : settingsFile.error;
        return result;
    }
    const SettingsResult settings = LoadSettings(settingsFile.path);
    if (!settings.error.empty()) {
        result.error = settings.error;
        return result;
    }
    engine::Log& log = services.log;
    auto levels =
        LoadLevels(levelsDir.path, [&log](const std::string& line) { log.Warning(line); });
    if (!levels.Ok()) {
        result.error = levels.Error();
        return result;
    }
    return BuildGameApp(options, std::move(services), settings.settings, std::move(levels).Value(),
                        headless);
}

GameAppResult BuildGameApp(const Options& options, engine::Services services,
                           const GameSettings& settings, LoadedLevels levels, bool headless) {
    services.random.Seed(options.seed.value_or(ClockSeed()));
    GameSceneConfig config;
    // A bad file does not stop the game: it plays the good levels and says which it left out.
    for (const SkippedLevel& skipped : levels.skipped) {
        services.log.Warning(skipped.reason + "; the level is left out");
        config.skippedLevels.push_back(skipped.file.filename().string());
    }
    services.platform->SetAppIdentifier(settings.appIdentifier);

    config.controlGame = settings.controlGame;
    config.ads = settings.ads;
    config.levels = std::move(levels.levels);
    config.linkAddress = settings.linkAddress;
    config.scriptedAds = headless && !options.testAds;
    GameAppResult result;
    result.app = StartGameApp(std::move(services), config);
    return result;
}

GameApp StartGameApp(engine::Services services, const GameSceneConfig& config) {
    GameApp app;
    app.scene = std::make_unique<engine::Scene>(std::move(services));
    engine::Scene& scene = *app.scene;
    BuildGameScene(scene, config);
    // These pointers lead into the scene, which the app owns on the heap, so they stay valid when
    // the GameApp is moved. If there were several cameras, the last one visited would be kept.
    scene.ForEach<engine::Camera>([&](engine::Camera& camera) { app.camera = &camera; });
    scene.ForEach<ScriptedAds>([&](ScriptedAds& ads) { app.scriptedAds = &ads; });
    // Start-up ends with the first frame, where every component takes its first step; a
    // player's first input always comes after it.
    scene.Step();
    return app;
}

void QuitGame(engine::Scene& scene) {
    if (auto* game = scene.Find<ControlGame>()) game->OnApplicationQuit();
    // A game still running when the program closes is kept as one that was left.
    scene.ForEach<GameRecorder>([](GameRecorder& recorder) { recorder.EndNow(); });
    scene.Store().CommitFrame();
}
