#pragma once
#include <functional>
#include <memory>
#include <string>

namespace engine {

class GameObject;

/// A template object: a name and the steps that give a fresh copy its components. Pools and
/// the scene make copies from it; copies of one prefab share its identity as pool key.
struct PrefabData {
    std::string name;
    std::function<void(GameObject&)> build;
};
using Prefab = std::shared_ptr<const PrefabData>;

inline Prefab MakePrefab(std::string name, std::function<void(GameObject&)> build) {
    return std::make_shared<const PrefabData>(PrefabData{std::move(name), std::move(build)});
}

}  // namespace engine
