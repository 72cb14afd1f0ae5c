#pragma once
#include <cassert>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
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

    /// How many of the coming steps would only move the clocks: 0 when the next one must run
    /// in full, kNeverSteps when only input can end the rest. A scene is at rest when its last
    /// step started, resumed and stopped no routine and started no component, nothing woke it
    /// since, and no routine is due, no wake-up is asked for, no active component waits for
    /// its first step and the store holds no writes back. Updates react to what changed, so
    /// after such a step they are still.
    int64_t StepsAtRest() const;
    bool AtRest() const { return StepsAtRest() > 0; }
    /// `steps` steps of the clocks alone, at most StepsAtRest(): what Step does to a scene at
    /// rest, without the phases; the components that take frame steps hear of them
    /// (OnSkippedSteps), to count them.
    void SkipSteps(int64_t steps);
    /// Something outside the steps changed the scene (input): the next step runs in full.
    void Wake() { settled_ = false; }
    /// For a component whose updates act when a step count is reached: the step that makes
    /// the frame count `frame` runs in full.
    void WakeAtFrame(uint64_t frame) { wakeFrames_.push_back(frame); }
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

    /// The scene's one T (a component that claimed its place in this scene), or null.
    template <class T>
    T* Find() const;
    /// The scene's one T, for callers that the scene's build guarantees one to.
    template <class T>
    T& Get() const;
    /// Makes `component` this scene's one T unless another live T holds the place; true when
    /// `component` holds it afterwards.
    template <class T>
    bool Claim(T& component);

private:
    friend class GameObject;
    friend class Component;
    void Register(Component& component);
    void Unregister(const Component& component);
    bool RunPendingStarts();  ///< true when it started a component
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
    bool settled_ = false;
    std::vector<uint64_t> wakeFrames_;
    std::unordered_map<std::type_index, Ref<Component>> singles_;  ///< the one T of each claimed T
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

template <class T>
T* Scene::Find() const {
    const auto found = singles_.find(std::type_index(typeid(T)));
    if (found == singles_.end() || !found->second) return nullptr;
    return static_cast<T*>(found->second.Raw());
}

template <class T>
T& Scene::Get() const {
    T* found = Find<T>();
    assert(found != nullptr);
    return *found;
}

template <class T>
bool Scene::Claim(T& component) {
    Ref<Component>& place = singles_[std::type_index(typeid(T))];
    if (place && !place.Is(&component)) return false;
    place = RefTo(static_cast<Component&>(component));
    return true;
}

}  // namespace engine
