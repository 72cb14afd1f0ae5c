#pragma once
#include <memory>
#include <string>

#include "app/options.hpp"
#include "engine/prefs/key_value_store.hpp"
#include "engine/render/camera.hpp"
#include "engine/scene/scene.hpp"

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
    std::string error;  ///< what stopped the start, naming the file; empty on success
};

/// Builds the scene; `headless` selects the recording platform and the scripted networks.
/// `store`, when given, replaces the store file of the options (a game that must not touch
/// the player's saves).
GameAppResult BuildGameApp(const Options& options, bool headless,
                           std::unique_ptr<engine::KeyValueStore> store = nullptr);

/// The program's quit path, then the store's last commit.
void QuitGame(engine::Scene& scene);
