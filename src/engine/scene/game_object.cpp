/*
 * Keeps the object tree consistent while activity, parents and lifetimes change, and derives world
 * placement from local values. Activity changes go through SetHierarchyActive, which compares the
 * state before and after and notifies the components below. Destruction only marks objects and
 * detaches them; the scene frees them when it flushes. Component callbacks can re-enter these
 * methods, so flags are set before callbacks run and child lists are walked as copies.
 */
#include "engine/scene/game_object.hpp"

#include <algorithm>

#include "engine/scene/scene.hpp"

namespace engine {

bool GameObject::ActiveInHierarchy() const {
    for (const GameObject* object = this; object != nullptr; object = object->parent_) {
        if (!object->activeSelf_ || object->destroyed_) return false;
    }
    return true;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active || destroyed_) return;
    // Sampled before the flag changes, since SetHierarchyActive needs the old state to tell
    // whether anything changed.
    const bool wasActive = ActiveInHierarchy();
    activeSelf_ = active;
    SetHierarchyActive(wasActive);
}

// Tells this subtree's components that their activity in the hierarchy may have changed.
void GameObject::SetHierarchyActive(bool wasActive) {
    const bool isActive = ActiveInHierarchy();
    // Under an inactive parent, switching this object's own flag alters nothing in the hierarchy,
    // so no callback runs.
    if (isActive == wasActive) return;
    for (const auto& component : components_) {
        if (isActive) {
            component->OnEnable();
        } else {
            scene_->Unregister(*component);  // a deactivated host's routines stop
            component->OnDisable();
        }
    }
    // Over a copy: an enable or disable step may destroy or move a sibling.
    const std::vector<GameObject*> children = children_;
    for (GameObject* child : children) {
        // Checked again for each child because a callback may have moved or destroyed it. A child
        // switched off itself was inactive before and stays so.
        if (child->parent_ == this && child->activeSelf_ && !child->destroyed_) {
            child->SetHierarchyActive(wasActive);
        }
    }
}

void GameObject::Destroy() {
    if (destroyed_) return;
    // Only the top object leaves its parent's list; descendants go with their whole subtree.
    // parent_ is cleared after the callbacks, so OnDestroy can still read it.
    if (parent_ != nullptr) std::erase(parent_->children_, this);
    MarkDestroyed();
    parent_ = nullptr;
    scene_->destroyedPending_ = true;
}

void GameObject::MarkDestroyed() {
    // A destroy step may destroy other objects, siblings too: each object goes once, and the
    // children are walked over a copy of the list.
    if (destroyed_) return;
    // Set before the callbacks, so a repeated Destroy returns at once and references to this
    // object already read as absent.
    destroyed_ = true;
    for (const auto& component : components_) {
        scene_->Unregister(*component);
        component->OnDestroy();
    }
    const std::vector<GameObject*> children = std::move(children_);
    children_.clear();
    for (GameObject* child : children)
        child->MarkDestroyed();
}

GameObject* GameObject::FindChild(const std::string& name) const {
    for (GameObject* child : children_) {
        if (child->name_ == name) return child;
    }
    return nullptr;
}

void GameObject::SetParent(GameObject* parent) {
    if (parent == parent_ || parent == this) return;
    // Moving under an inactive parent, or out of one, can change activity, so the old state is
    // taken before relinking.
    const bool wasActive = ActiveInHierarchy();
    if (parent_ != nullptr) std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent_ != nullptr) parent_->children_.push_back(this);
    SetHierarchyActive(wasActive);
}

Vec3 GameObject::WorldScale() const {
    Vec3 scale = localScale_;
    for (const GameObject* p = parent_; p != nullptr; p = p->parent_) {
        scale = {scale.x * p->localScale_.x, scale.y * p->localScale_.y,
                 scale.z * p->localScale_.z};
    }
    return scale;
}

// There is no rotation: a parent at x 10 with scale 2 puts a child at local x 3 at world x 16.
Vec3 GameObject::WorldPosition() const {
    if (parent_ == nullptr) return localPosition_;
    const Vec3 origin = parent_->WorldPosition();
    const Vec3 scale = parent_->WorldScale();
    return {origin.x + scale.x * localPosition_.x, origin.y + scale.y * localPosition_.y,
            origin.z + scale.z * localPosition_.z};
}

void GameObject::SetWorldPosition(Vec3 position) {
    if (parent_ == nullptr) {
        localPosition_ = position;
        return;
    }
    const Vec3 origin = parent_->WorldPosition();
    const Vec3 scale = parent_->WorldScale();
    auto local = [](float world, float base, float s) {
        // Inverse of WorldPosition: world 16 gives (16 - 10) / 2 = 3. With scale 0 every local
        // value lands on the parent's origin, so 0 is stored instead of dividing.
        return s == 0.0f ? 0.0f : (world - base) / s;
    };
    localPosition_ = {local(position.x, origin.x, scale.x), local(position.y, origin.y, scale.y),
                      local(position.z, origin.z, scale.z)};
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component& attached = *component;
    components_.push_back(std::move(component));
    // Registered before OnCreate, so components that OnCreate adds come later in the start order.
    // Attaching does not call OnEnable.
    scene_->Register(attached);
    attached.OnCreate();
}

}  // namespace engine
