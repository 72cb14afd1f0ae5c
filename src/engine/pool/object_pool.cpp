/*
 * Hands out copies of a prefab and takes them back for reuse, so a new one is instantiated only
 * when no free copy is left. Both Spawn overloads go through Take, which enters the copy in
 * `spawned_`, and then place it and switch it on. Despawn and DespawnAll switch copies off and
 * move them to the free list of the same prefab pointer.
 */
#include "engine/pool/object_pool.hpp"

#include <algorithm>

#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"

namespace engine {

GameObject& ObjectPool::Take(const Prefab& prefab) {
    std::vector<Ref<GameObject>>& free = free_[prefab.get()];
    // Copies destroyed by someone else are dropped rather than reused.
    std::erase_if(free, [](const Ref<GameObject>& object) { return !object; });
    GameObject* object = nullptr;
    if (!free.empty()) {
        object = free.back().Get();
        free.pop_back();
        // Someone may have moved it while it was out; every spawned copy is under the pool.
        object->SetParent(&Object());
    } else {
        // The lists are keyed by raw prefab pointer, so one Prefab is held per key: a freed
        // address could otherwise return as another template and receive the wrong copies.
        if (std::find(keepAlive_.begin(), keepAlive_.end(), prefab) == keepAlive_.end()) {
            keepAlive_.push_back(prefab);
        }
        object = &GetScene().Instantiate(prefab, &Object());
        object->SetActive(false);
    }
    spawned_.push_back({object->Self(), prefab.get()});
    return *object;
}

GameObject& ObjectPool::Spawn(const Prefab& prefab, Vec3 worldPosition) {
    GameObject& object = Take(prefab);
    // Placed while still inactive, so the object does not become active at its old position.
    object.SetWorldPosition(worldPosition);
    object.SetActive(true);
    return object;
}

GameObject& ObjectPool::Spawn(const Prefab& prefab) {
    GameObject& object = Take(prefab);
    object.SetLocalPosition({});
    object.SetActive(true);
    return object;
}

void ObjectPool::Despawn(GameObject& object) {
    auto it = std::find_if(spawned_.begin(), spawned_.end(),
                           [&object](const SpawnedEntry& e) { return e.object.Is(&object); });
    // A second Despawn of the same object ends here; otherwise it would sit in the free list twice
    // and go to two callers.
    if (it == spawned_.end()) return;
    const PrefabData* prefab = it->prefab;
    spawned_.erase(it);
    if (object.IsDestroyed()) return;
    object.SetActive(false);
    free_[prefab].push_back(object.Self());
}

void ObjectPool::DespawnAll() {
    // Iterates over a list moved out of the member, so a Spawn or Despawn set off by SetActive
    // cannot invalidate the iterators.
    auto spawned = std::move(spawned_);
    spawned_.clear();
    // Take pops from the back, so returning the newest first keeps the spawn order: A, B, C go
    // back as C, B, A, and A is handed out next.
    for (auto it = spawned.rbegin(); it != spawned.rend(); ++it) {
        if (!it->object) continue;
        it->object->SetActive(false);
        free_[it->prefab].push_back(it->object);
    }
}

bool ObjectPool::IsSpawned(const GameObject& object) const {
    return std::any_of(spawned_.begin(), spawned_.end(),
                       [&object](const SpawnedEntry& e) { return e.object.Is(&object); });
}

size_t ObjectPool::FreeCount() const {
    size_t count = 0;
    for (const auto& [prefab, objects] : free_) {
        // Destroyed copies stay in the lists until the next Take for their prefab, so the list
        // sizes alone would count too many.
        count += static_cast<size_t>(
            std::count_if(objects.begin(), objects.end(),
                          [](const Ref<GameObject>& object) { return object.Alive(); }));
    }
    return count;
}

}  // namespace engine
