/*
 * Declares the node of the scene tree and the templates that add and look up components on it. The
 * scene owns the objects and each object owns its components, while parent and child links are
 * plain pointers. AddComponent sets the owner, runs the caller's setup, then hands over to Attach
 * for registration and OnCreate. References built here watch the object's shared ownership, so a
 * component reference goes absent together with its object.
 */
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/scene/component.hpp"
#include "engine/scene/math.hpp"
#include "engine/scene/ref.hpp"

namespace engine {

class Scene;

/// A scene object: name, active flag, parent and children, local position and scale, and a
/// list of components. Created and destroyed through the scene.
class GameObject : public std::enable_shared_from_this<GameObject> {
public:
    // The object must be held by a shared_ptr, as Scene::CreateObject does; otherwise
    // weak_from_this is empty and references never read as alive.
    GameObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {}
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    Scene& GetScene() const { return *scene_; }
    Ref<GameObject> Self() { return Ref<GameObject>(weak_from_this(), this); }

    // This object's own flag only; ActiveInHierarchy also asks the ancestors.
    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);
    bool IsDestroyed() const { return destroyed_; }
    /// Destroys this object, its components and its children (memory is freed at the end of
    /// the frame; every reference reads as absent at once).
    void Destroy();
    void MarkSurviveSceneChange() { survivesSceneChange_ = true; }
    bool SurvivesSceneChange() const { return survivesSceneChange_; }

    GameObject* Parent() const { return parent_; }
    // Reparenting and destruction change this list, so copy it before running code that may do
    // either.
    const std::vector<GameObject*>& Children() const { return children_; }
    GameObject* Child(size_t index) const {
        return index < children_.size() ? children_[index] : nullptr;
    }
    GameObject* FindChild(const std::string& name) const;
    /// Re-parents keeping the local position and scale.
    void SetParent(GameObject* parent);

    Vec3 LocalPosition() const { return localPosition_; }
    // Writes the value only; world values are computed from the parents on each call, so no cache
    // needs updating.
    void SetLocalPosition(Vec3 position) { localPosition_ = position; }
    Vec3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vec3 scale) { localScale_ = scale; }
    Vec3 WorldPosition() const;
    void SetWorldPosition(Vec3 position);
    /// The product of the scales down the hierarchy.
    Vec3 WorldScale() const;

    template <class T>
    T& AddComponent(const std::function<void(T&)>& setup = {});
    template <class T>
    T* GetComponent() const;
    template <class T>
    Ref<T> GetRef() const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

private:
    friend class Scene;
    void Attach(std::unique_ptr<Component> component);
    void SetHierarchyActive(bool wasActive);
    void MarkDestroyed();

    // Not owned, and not null, since the constructor takes a reference.
    Scene* scene_;
    std::string name_;
    bool activeSelf_ = true;
    // Set by MarkDestroyed while the memory is still there, which lets references test liveness
    // before the flush.
    bool destroyed_ = false;
    bool survivesSceneChange_ = false;
    GameObject* parent_ = nullptr;
    // Not owned. SetParent appends, and this order is also the drawing order within a layer.
    std::vector<GameObject*> children_;
    Vec3 localPosition_{};
    Vec3 localScale_{1.0f, 1.0f, 1.0f};
    // Each component has its own heap allocation, so its address stays valid when the vector
    // grows.
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
Ref<T> RefTo(T& component) {
    // Needs owner_, so it cannot be used from a component's constructor.
    return Ref<T>(component.owner_->weak_from_this(), &component);
}

template <class T>
T& GameObject::AddComponent(const std::function<void(T&)>& setup) {
    static_assert(std::is_base_of_v<Component, T>);
    auto owned = std::make_unique<T>();
    T& component = *owned;
    // Set after construction: T's constructor cannot reach its object, but setup and OnCreate can.
    component.owner_ = this;
    // Runs before Attach, so OnCreate already sees the fields that setup filled in.
    if (setup) setup(component);
    Attach(std::move(owned));
    return component;
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& component : components_) {
        // Returns the first match in attachment order; a class derived from T matches too.
        if (auto* typed = dynamic_cast<T*>(component.get())) return typed;
    }
    return nullptr;
}

template <class T>
Ref<T> GameObject::GetRef() const {
    T* component = GetComponent<T>();
    if (component == nullptr) return {};
    return RefTo(*component);
}

}  // namespace engine
