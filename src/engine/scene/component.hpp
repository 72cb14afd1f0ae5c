#pragma once
#include <cstdint>

#include "engine/scene/ref.hpp"
#include "engine/time/routine.hpp"
#include "engine/time/routine_scheduler.hpp"

namespace engine {

class GameObject;
class Scene;

/// Behaviour attached to a scene object. OnCreate runs when it is attached, OnStart before
/// its first frame (while active), OnUpdate every frame while active, OnLateUpdate after the
/// frame's routines (for what shows the frame's outcome), OnDestroy when its object is
/// destroyed. OnEnable/OnDisable follow the object's activity in the hierarchy.
/// Updates react to the state of the scene: every front skips the steps of a scene at rest
/// (Scene::AtRest), so an update that counts steps counts those in OnSkippedSteps, and one
/// that acts when the frame count reaches a number asks Scene::WakeAtFrame for it.
class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    virtual void OnCreate() {}
    virtual void OnStart() {}
    virtual void OnUpdate() {}
    virtual void OnLateUpdate() {}
    /// `steps` steps that only moved the clocks (the scene was at rest). An update that counts
    /// steps or adds up the clock's delta counts these here.
    virtual void OnSkippedSteps(int64_t /*steps*/) {}
    virtual void OnDestroy() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}

    /// False for components that only hold data (widgets, sprites): the scene gives them no
    /// first-frame or per-frame steps, so a frame costs only what the acting components do.
    virtual bool TakesFrameSteps() const { return true; }
    /// True for the components with an OnLateUpdate; only they are visited after routines.
    virtual bool TakesLateStep() const { return false; }

    GameObject& Object() const { return *owner_; }
    Scene& GetScene() const;
    bool IsActive() const;
    bool Started() const { return started_; }

    /// Runs the routine at once up to its first wait, hosted by this component: it stops
    /// when this component's object is deactivated or destroyed. A host that is not active
    /// runs nothing and gets an empty handle.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);

    template <class T>
    friend Ref<T> RefTo(T& component);

private:
    friend class GameObject;
    friend class Scene;
    GameObject* owner_ = nullptr;
    bool started_ = false;
};

}  // namespace engine
