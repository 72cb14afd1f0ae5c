#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/log.hpp"
#include "engine/platform/platform.hpp"
#include "engine/platform/random.hpp"
#include "engine/prefs/key_value_store.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/prefab.hpp"
#include "engine/time/clock.hpp"
#include "engine/time/fixed_step.hpp"
#include "engine/time/routine_scheduler.hpp"

namespace engine {

/// What the scene's components reach of the machine: the store, random numbers, the log and
/// the operating system.
struct Services {
    std::unique_ptr<KeyValueStore> store;
    std::unique_ptr<Platform> platform;
    Random random;
    Log log;
};

/// The one scene: owns every object, runs the frame in a fixed order of phases.
class Scene {
public:
    explicit Scene(Services services);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    /// A fresh copy of a template under `parent`, active.
    GameObject& Instantiate(const Prefab& prefab, GameObject* parent = nullptr);
    GameObject* Find(const std::string& name) const;

    /// One game step of kFixedStep: first-frame steps, updates, routines, late updates, then
    /// destroyed objects are freed and the store commits the step's writes. Input is delivered
    /// between steps, before this. Real-time waits count these steps too.
    void Step();

    /// True while Step runs: a call made now happens inside a step, not between two.
    bool InStep() const { return inStep_; }

    Clock& GetClock() { return clock_; }
    const Clock& GetClock() const { return clock_; }
    float TimeScale() const { return clock_.TimeScale(); }
    void SetTimeScale(float scale) { clock_.SetTimeScale(scale); }
    /// While suspended (a full-screen advertisement covers the scene), game and real time
    /// stand still from the next frame on; wall time and frames go on.
    void SetSuspended(bool suspended) { clock_.SetSuspended(suspended); }
    bool Suspended() const { return clock_.Suspended(); }
    RoutineScheduler& Routines() { return routines_; }

    KeyValueStore& Store() { return *services_.store; }
    Platform& GetPlatform() { return *services_.platform; }
    const Platform& GetPlatform() const { return *services_.platform; }
    Random& Rng() { return services_.random; }
    const Log& GetLog() const { return services_.log; }
    Log& GetLog() { return services_.log; }

    /// Screen size in pixels; the reference canvas unless a backend says otherwise.
    float ScreenWidth() const { return screenWidth_; }
    float ScreenHeight() const { return screenHeight_; }
    void SetScreenSize(float width, float height);

    /// Root objects in creation order; each subtree in child order is the drawing order.
    std::vector<GameObject*> Roots() const;
    /// Every live component of type T in attachment order.
    template <class T>
    void ForEach(const std::function<void(T&)>& visit) const;

private:
    friend class GameObject;
    friend class Component;
    void Register(Component& component);
    void Unregister(const Component& component);
    void RunPendingStarts();
    /// Runs `phase` of every started, active component of `list`, in attachment order.
    static void RunStarted(const std::vector<Ref<Component>>& list, void (Component::*phase)());
    void FlushDestroyed();

    Services services_;
    Clock clock_;
    RoutineScheduler routines_;
    std::vector<std::shared_ptr<GameObject>> objects_;
    std::vector<Ref<Component>> components_;
    std::vector<Ref<Component>> steppers_;      ///< those that take frame steps
    std::vector<Ref<Component>> lateSteppers_;  ///< those that take the late step too
    std::vector<Ref<Component>> pendingStarts_;
    bool inStep_ = false;
    bool destroyedPending_ = false;
    float screenWidth_ = 720.0f;
    float screenHeight_ = 1280.0f;
};

template <class T>
void Scene::ForEach(const std::function<void(T&)>& visit) const {
    for (const Ref<Component>& ref : components_) {
        if (!ref) continue;
        if (auto* typed = dynamic_cast<T*>(ref.Raw())) visit(*typed);
    }
}

}  // namespace engine
