#pragma once
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/prefs/memory_store.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"

namespace engine_test {

inline engine::Services TestServices() {
    engine::Services services;
    services.store = std::make_unique<engine::MemoryStore>();
    services.platform = std::make_unique<engine::RecordingPlatform>();
    return services;
}

/// A component that writes its lifecycle steps as "step:tag" into a shared log. Optional
/// hooks let a test act from inside a step.
class Recorder : public engine::Component {
public:
    std::string tag;
    std::vector<std::string>* log = nullptr;
    std::function<void(Recorder&)> onCreate;
    std::function<void(Recorder&)> onUpdate;
    std::function<void(Recorder&)> onDestroy;
    std::function<void(Recorder&)> onDisable;

    void OnCreate() override {
        Write("create");
        if (onCreate) onCreate(*this);
    }
    void OnStart() override { Write("start"); }
    void OnUpdate() override {
        Write("update");
        if (onUpdate) onUpdate(*this);
    }
    void OnDestroy() override {
        Write("destroy");
        if (onDestroy) onDestroy(*this);
    }
    void OnEnable() override { Write("enable"); }
    void OnDisable() override {
        Write("disable");
        if (onDisable) onDisable(*this);
    }

private:
    void Write(const std::string& step) const {
        if (log != nullptr) log->push_back(step + ":" + tag);
    }
};

/// A scene with an in-memory store and a shared log for recorders.
struct SceneFixture {
    engine::Scene scene{TestServices()};
    std::vector<std::string> log;

    Recorder& Record(engine::GameObject& object, const std::string& tag,
                     const std::function<void(Recorder&)>& setup = {}) {
        return object.AddComponent<Recorder>([&](Recorder& r) {
            r.tag = tag;
            r.log = &log;
            if (setup) setup(r);
        });
    }
    /// Returns the log so far and starts a fresh one.
    std::vector<std::string> TakeLog() { return std::exchange(log, {}); }
};

/// An empty component that hosts routines.
class Host : public engine::Component {};

}  // namespace engine_test
