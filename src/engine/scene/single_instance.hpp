#pragma once
#include "engine/scene/game_object.hpp"
#include "engine/scene/ref.hpp"

namespace engine {

/// The single-instance rule of a component with a static instance field: the first live
/// one claims the field; a second copy destroys its own scene object. True when `self` holds
/// the field afterwards.
template <class T>
bool ClaimInstance(Ref<T>& instance, T& self) {
    if (instance && !instance.Is(&self)) {
        self.Object().Destroy();
        return false;
    }
    instance = RefTo(self);
    return true;
}

}  // namespace engine
