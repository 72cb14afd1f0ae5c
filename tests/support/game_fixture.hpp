#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/headless/headless_runner.hpp"
#include "engine/prefs/memory_store.hpp"
#include "engine/scene/scene.hpp"
#include "playfield/control_game.hpp"
#include "scene/game_scene.hpp"

namespace testing_support {

/// A level definition with an empty board and the given missions.
inline LevelInfo EmptyLevel(Mission first = {MissonType::Line, 10}, Mission second = {}) {
    LevelInfo level;
    level.levelName = "empty";
    level.rows.assign(kBoardHeight, Row{std::vector<BoxColor>(kBoardWidth, BoxColor::Space)});
    level.misson1 = first;
    level.misson2 = second;
    return level;
}

/// The real scene on the headless backend with an in-memory store, past its first frame.
struct GameFixture {
    explicit GameFixture(GameSceneConfig config = DefaultConfig(), uint64_t seed = 7)
        : scene(MakeServices(seed)), runner(scene) {
        BuildGameScene(scene, config);
        runner.Frames(1);
    }

    static GameSceneConfig DefaultConfig() {
        GameSceneConfig config;
        config.levels = {EmptyLevel()};
        return config;
    }
    static engine::Services MakeServices(uint64_t seed) {
        engine::Services services;
        services.store = std::make_unique<engine::MemoryStore>();
        services.platform = std::make_unique<engine::RecordingPlatform>();
        services.random.Seed(seed);
        services.log.SetSink(engine::Log::Collect(logLines()));
        return services;
    }
    // Static, so the list outlives any scene whose log sink writes to it. Nothing here clears it:
    // lines from earlier fixtures are still present when a later one starts.
    static std::vector<std::string>& logLines() {
        static std::vector<std::string> lines;
        return lines;
    }

    ControlGame& Game() { return scene.Get<ControlGame>(); }
    /// The scene's one T, or null.
    template <class T>
    T* Find() const {
        return scene.Find<T>();
    }
    template <class T>
    T& Get() const {
        return scene.Get<T>();
    }
    engine::KeyValueStore& Store() { return scene.Store(); }

    // Declared before `runner`, which is constructed from it and destroyed first.
    engine::Scene scene;
    engine::HeadlessRunner runner;
};

}  // namespace testing_support
