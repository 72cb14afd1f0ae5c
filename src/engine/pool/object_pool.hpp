#pragma once
#include <map>
#include <vector>

#include "engine/scene/component.hpp"
#include "engine/scene/math.hpp"
#include "engine/scene/prefab.hpp"
#include "engine/scene/ref.hpp"

namespace engine {

class GameObject;

/// Recycles copies of templates under its own scene object. A spawned copy is active and a
/// child of the pool's object; a despawned one is inactive and kept for reuse with the scale
/// and tint it had.
class ObjectPool : public Component {
public:
    /// A copy at a world position.
    GameObject& Spawn(const Prefab& prefab, Vec3 worldPosition);
    /// A copy at the pool object's origin.
    GameObject& Spawn(const Prefab& prefab);
    /// Does nothing for an object the pool does not hold as spawned.
    void Despawn(GameObject& object);
    void DespawnAll();

    bool IsSpawned(const GameObject& object) const;
    size_t SpawnedCount() const { return spawned_.size(); }
    size_t FreeCount() const;

private:
    GameObject& Take(const Prefab& prefab);

    struct SpawnedEntry {
        Ref<GameObject> object;
        const PrefabData* prefab;
    };
    std::vector<SpawnedEntry> spawned_;
    std::map<const PrefabData*, std::vector<Ref<GameObject>>> free_;
    std::vector<Prefab> keepAlive_;
};

}  // namespace engine
