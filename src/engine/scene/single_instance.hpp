#pragma once
#include "engine/scene/game_object.hpp"
#include "engine/scene/ref.hpp"
#include "engine/scene/scene.hpp"

namespace engine {

/// The single-instance rule within one scene: the first live T of the scene claims its place
/// (found with Scene::Find<T>); a second copy in the same scene destroys its own object. True
/// when `self` holds the place afterwards. Other scenes are not touched.
template <class T>
bool ClaimInstance(T& self) {
    if (self.GetScene().template Claim<T>(self)) return true;
    self.Object().Destroy();
    return false;
}

}  // namespace engine
