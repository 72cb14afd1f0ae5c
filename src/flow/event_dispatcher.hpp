#pragma once
#include <any>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/scene/component.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/ref.hpp"
#include "flow/event_id.hpp"

namespace engine {
class Scene;
}

namespace Observer {

/// A handler registered on the bus. Two callbacks are equal when they name the same handler
/// on the same receiver, whatever callable they carry. A callback whose receiver is a
/// component that has been destroyed does nothing when called.
class Callback {
public:
    using Function = std::function<void(const std::any*)>;

    Callback() = default;

    /// True when it carries something to call.
    explicit operator bool() const { return static_cast<bool>(function_); }
    bool operator==(const Callback& other) const;

    void operator()(const std::any* param) const;

    /// The parts of a callback; prefer the MakeCallback helpers below.
    Callback(const void* receiver, const std::type_info& handlerType, std::string handlerKey,
             Function function, engine::Ref<engine::Component> guard = {});

private:
    const void* receiver_ = nullptr;
    const std::type_info* handlerType_ = nullptr;  // of the member pointer, or of a tag
    std::string handlerKey_;                       // its bytes, or the tag's text
    Function function_;
    engine::Ref<engine::Component> guard_;
    bool guarded_ = false;
};

namespace detail {

template <class Pointer>
std::string BytesOf(Pointer pointer) {
    std::string bytes(sizeof(Pointer), '\0');
    std::memcpy(bytes.data(), &pointer, sizeof(Pointer));
    return bytes;
}

template <class T>
engine::Ref<engine::Component> GuardOf(T& receiver) {
    if constexpr (std::is_base_of_v<engine::Component, T>) {
        return engine::RefTo(static_cast<engine::Component&>(receiver));
    } else {
        return {};
    }
}

template <class F>
Callback::Function Adapt(F&& function) {
    if constexpr (std::is_invocable_v<F&, const std::any*>) {
        return Callback::Function(std::forward<F>(function));
    } else {
        return [fn = std::forward<F>(function)](const std::any*) mutable { fn(); };
    }
}

struct TagType {};

}  // namespace detail

/// A member function of `receiver` as a handler: `MakeCallback(*this, &ControlGame::OnWin)`.
/// The handler identity is the member function itself.
template <class T, class Base>
requires std::is_base_of_v<Base, T> Callback MakeCallback(T& receiver, void (Base::*method)()) {
    T* target = &receiver;
    return Callback(
        target, typeid(method), detail::BytesOf(method),
        [target, method](const std::any*) { (target->*method)(); }, detail::GuardOf(receiver));
}

/// The same for a member function that reads the posted argument.
template <class T, class Base>
requires std::is_base_of_v<Base, T> Callback MakeCallback(T& receiver,
                                                          void (Base::*method)(const std::any*)) {
    T* target = &receiver;
    return Callback(
        target, typeid(method), detail::BytesOf(method),
        [target, method](const std::any* param) { (target->*method)(param); },
        detail::GuardOf(receiver));
}

/// Any callable as a handler of `receiver`, named by `tag`, which stands in for the handler
/// identity: `MakeCallback(*this, "show pause", [this] { DisplayPause(true); })`. The callable
/// takes no argument or the posted `const std::any*`.
template <class T, class F>
Callback MakeCallback(T& receiver, std::string tag, F&& function) {
    return Callback(&receiver, typeid(detail::TagType), std::move(tag),
                    detail::Adapt(std::forward<F>(function)), detail::GuardOf(receiver));
}

/// The event bus: handlers registered per EventID, run synchronously by a post in
/// registration order. One dispatcher lives in each scene; a second one there destroys its
/// own scene object.
class EventDispatcher : public engine::Component {
public:
    /// The scene's dispatcher, made on a new scene object of `scene` when it has none.
    static EventDispatcher& Instance(engine::Scene& scene);
    static bool HasInstance(const engine::Scene& scene);

    void RegisterListener(EventID eventID, const Callback& callback);
    /// Runs the list of `eventID` as it stood when the post began; `param` may be null.
    void PostEvent(EventID eventID, const std::any* param = nullptr);
    /// Removes the last registration equal to `callback`; the key stays even if emptied.
    void RemoveListener(EventID eventID, const Callback& callback);
    void ClearAllListener();

    /// Registrations under `eventID`, or -1 when it has no key.
    int ListenerCount(EventID eventID) const;

    void OnCreate() override;
    void OnDestroy() override;

private:
    // Lists are replaced, never changed in place, so a post keeps the list it started with.
    using ListenerList = std::shared_ptr<const std::vector<Callback>>;

    std::map<EventID, ListenerList> _listeners;
};

/// Registers on the scene's bus; `listener` selects the scene.
void RegisterListener(const engine::Component& listener, EventID eventID, const Callback& callback);
/// Posts on the scene's bus with an argument; `listener` selects the scene.
void PostEvent(const engine::Component& listener, EventID eventID, const std::any* param);
/// Posts on the scene's bus with no argument; `sender` selects the scene.
void PostEvent(const engine::Component& sender, EventID eventID);

}  // namespace Observer
