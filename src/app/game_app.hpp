#pragma once
#include <memory>
#include <string>

#include "app/options.hpp"
#include "engine/render/camera.hpp"
#include "engine/scene/scene.hpp"
#include "scene/game_scene.hpp"
#include "scene/settings.hpp"
#include "store/level_loader.hpp"

class ScriptedAds;

/// The game as the entry points run it: the scene built from the settings, the levels and
/// the store that the options name.
struct GameApp {
    std::unique_ptr<engine::Scene> scene;
    engine::Camera* camera = nullptr;
    ScriptedAds* scriptedAds = nullptr;  ///< the simulated networks of a headless run
};

struct GameAppResult {
    GameApp app;
    std::string error;        ///< what stopped the start, naming the file; empty on success
    bool storeInUse = false;  ///< the start stopped because another copy plays on the store
};

/// Builds the scene on the front end's store and platform, the random draws seeded from the
/// options (or the clock); `headless` selects the scripted networks (the visible test
/// advertisements with `--test-ads`).
GameAppResult BuildGameApp(const Options& options, engine::Services services, bool headless);

/// The same from settings and levels the front end has read itself (the page's come packed
/// in its program): the levels left out are logged and named on the level card.
GameAppResult BuildGameApp(const Options& options, engine::Services services,
                           const GameSettings& settings, LoadedLevels levels, bool headless);

/// The same on the SQLite store the options name, with the desktop's platform (one that only
/// records when `headless`); refused while another copy of the game holds that store. Not in
/// the browser build.
GameAppResult BuildGameApp(const Options& options, bool headless);

/// Builds the scene of `config` on `services` and runs its first frame: what BuildGameApp does
/// once the files are read, for callers that bring their own store and data.
GameApp StartGameApp(engine::Services services, const GameSceneConfig& config);

/// The program's quit path, then the store's last commit.
void QuitGame(engine::Scene& scene);
