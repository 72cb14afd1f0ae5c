#include "flow/event_dispatcher.hpp"

#include "engine/scene/scene.hpp"
#include "engine/scene/single_instance.hpp"

namespace Observer {

// guard_ is initialised before guarded_, which records whether a guard was given at all; without
// it, an unguarded callback and one whose receiver is gone would look alike.
Callback::Callback(const void* receiver, const std::type_info& handlerType, std::string handlerKey,
                   Function function, engine::Ref<engine::Component> guard)
    : receiver_(receiver),
      handlerType_(&handlerType),
      handlerKey_(std::move(handlerKey)),
      function_(std::move(function)),
      guard_(std::move(guard)),
      guarded_(guard_.Raw() != nullptr) {}

bool Callback::operator==(const Callback& other) const {
    if (receiver_ != other.receiver_ || handlerKey_ != other.handlerKey_) return false;
    // Default-made callbacks have no handler type; they equal each other, and this check keeps
    // them from the dereference below.
    if (handlerType_ == nullptr || other.handlerType_ == nullptr) {
        return handlerType_ == other.handlerType_;
    }
    return *handlerType_ == *other.handlerType_;
}

void Callback::operator()(const std::any* param) const {
    // A receiver that is gone must not be called into.
    if (guarded_ && !guard_) return;
    if (function_) function_(param);
}

EventDispatcher& EventDispatcher::Instance(engine::Scene& scene) {
    if (EventDispatcher* found = scene.Find<EventDispatcher>()) return *found;
    // Its creation step makes it the scene's dispatcher.
    return scene.CreateObject("Singleton - EventDispatcher").AddComponent<EventDispatcher>();
}

bool EventDispatcher::HasInstance(const engine::Scene& scene) {
    return scene.Find<EventDispatcher>() != nullptr;
}

void EventDispatcher::OnCreate() {
    engine::ClaimInstance(*this);
}

void EventDispatcher::OnDestroy() {
    ClearAllListener();
}

void EventDispatcher::RegisterListener(EventID eventID, const Callback& callback) {
    ListenerList& list = _listeners[eventID];
    if (!list) list = std::make_shared<const std::vector<Callback>>();
    // An empty callback adds at most the key, so ListenerCount then gives 0 instead of -1.
    if (!callback) return;
    auto next = std::make_shared<std::vector<Callback>>(*list);
    next->push_back(callback);
    list = std::move(next);
}

void EventDispatcher::PostEvent(EventID eventID, const std::any* param) {
    auto found = _listeners.find(eventID);
    if (found == _listeners.end()) return;
    // A post drops the key of an emptied list, after which ListenerCount gives -1 again.
    if (!found->second || found->second->empty()) {
        _listeners.erase(found);
        return;
    }
    // Handlers may register, remove or clear meanwhile; this post keeps its own list.
    const ListenerList list = found->second;
    for (const Callback& callback : *list)
        callback(param);
}

void EventDispatcher::RemoveListener(EventID eventID, const Callback& callback) {
    auto found = _listeners.find(eventID);
    if (found == _listeners.end()) return;
    auto next = found->second ? std::make_shared<std::vector<Callback>>(*found->second)
                              : std::make_shared<std::vector<Callback>>();
    for (auto it = next->rbegin(); it != next->rend(); ++it) {
        if (*it == callback) {
            // A reverse iterator's base() lies one element past it, so the extra step is needed to
            // erase the match itself: removing A from [A, B, A] leaves [A, B].
            next->erase(std::next(it).base());
            break;
        }
    }
    found->second = std::move(next);
}

void EventDispatcher::ClearAllListener() {
    _listeners.clear();
}

int EventDispatcher::ListenerCount(EventID eventID) const {
    auto found = _listeners.find(eventID);
    if (found == _listeners.end()) return -1;
    return found->second ? static_cast<int>(found->second->size()) : 0;
}

// The scene matters only when a dispatcher has to be created; an existing one serves the listener
// whatever scene it is in.
void RegisterListener(const engine::Component& listener, EventID eventID,
                      const Callback& callback) {
    EventDispatcher::Instance(listener.GetScene()).RegisterListener(eventID, callback);
}

void PostEvent(const engine::Component& listener, EventID eventID, const std::any* param) {
    EventDispatcher::Instance(listener.GetScene()).PostEvent(eventID, param);
}

void PostEvent(const engine::Component& sender, EventID eventID) {
    EventDispatcher::Instance(sender.GetScene()).PostEvent(eventID, nullptr);
}

}  // namespace Observer
