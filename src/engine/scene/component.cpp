/*
 * Forwards a component's requests to its owner and scene. These calls need owner_, which
 * AddComponent sets before its setup callback runs.
 */
#include "engine/scene/component.hpp"

#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"

namespace engine {

Scene& Component::GetScene() const {
    return owner_->GetScene();
}

bool Component::IsActive() const {
    return owner_->ActiveInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!IsActive()) return {};
    Scene& scene = GetScene();
    // Passing this as host lets Scene::Unregister stop the routine later.
    return scene.Routines().Start(std::move(routine), this, scene.GetClock());
}

void Component::StopRoutine(RoutineHandle handle) {
    GetScene().Routines().Stop(handle);
}

}  // namespace engine
