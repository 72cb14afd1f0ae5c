#pragma once
#include <cassert>
#include <memory>

namespace engine {

class GameObject;
bool IsObjectLive(const GameObject& object);

/// A weak reference to a scene object or to a component on one. It reads as absent once the
/// object is destroyed (the liveness test); `{}` is none.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::weak_ptr<GameObject> object, T* target)
        : object_(std::move(object)), owner_(object_.lock().get()), target_(target) {}

    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
        : object_(other.ObjectWeak()), owner_(other.Owner()), target_(other.Raw()) {}

    bool Alive() const {
        // Single-threaded: an unexpired owner stays valid for this call.
        if (target_ == nullptr || object_.expired()) return false;
        return IsObjectLive(*owner_);
    }
    explicit operator bool() const { return Alive(); }
    T* Get() const { return Alive() ? target_ : nullptr; }
    T* operator->() const {
        assert(Alive());
        return target_;
    }
    T& operator*() const {
        assert(Alive());
        return *target_;
    }
    /// Identity comparison: the same target, whether alive or not.
    bool operator==(const Ref& other) const { return target_ == other.target_; }
    bool Is(const T* target) const { return target_ == target; }

    const std::weak_ptr<GameObject>& ObjectWeak() const { return object_; }
    T* Raw() const { return target_; }
    GameObject* Owner() const { return owner_; }

private:
    std::weak_ptr<GameObject> object_;
    GameObject* owner_ = nullptr;
    T* target_ = nullptr;
};

}  // namespace engine
