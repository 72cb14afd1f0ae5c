#include "engine/scene/scene.hpp"

#include <algorithm>

#include "engine/prefs/memory_store.hpp"

namespace engine {

bool IsObjectLive(const GameObject& object) {
    return !object.IsDestroyed();
}

Scene::Scene(Services services) : services_(std::move(services)) {
    // Without a given store, values are kept in a MemoryStore.
    if (!services_.store) services_.store = std::make_unique<MemoryStore>();
    if (!services_.platform) services_.platform = std::make_unique<RecordingPlatform>();
}

Scene::~Scene() {
    // Routine frames may refer to components: end them before any object goes.
    routines_.Clear();
    objects_.clear();
}

GameObject& Scene::CreateObject(std::string name, GameObject* parent) {
    objects_.push_back(std::make_shared<GameObject>(*this, std::move(name)));
    GameObject& object = *objects_.back();
    // Parented before the caller or a prefab's build adds components, so OnCreate already sees the
    // hierarchy.
    if (parent != nullptr) object.SetParent(parent);
    return object;
}

GameObject& Scene::Instantiate(const Prefab& prefab, GameObject* parent) {
    GameObject& object = CreateObject(prefab->name, parent);
    if (prefab->build) prefab->build(object);
    return object;
}

// Returns the first match in creation order, inactive objects included.
GameObject* Scene::Find(const std::string& name) const {
    for (const auto& object : objects_) {
        if (!object->IsDestroyed() && object->Name() == name) return object.get();
    }
    return nullptr;
}

void Scene::SetScreenSize(float width, float height) {
    screenWidth_ = width;
    screenHeight_ = height;
}

// Lists roots in creation order, which becomes their drawing order within a layer.
std::vector<GameObject*> Scene::Roots() const {
    std::vector<GameObject*> roots;
    for (const auto& object : objects_) {
        if (!object->IsDestroyed() && object->Parent() == nullptr) roots.push_back(object.get());
    }
    return roots;
}

void Scene::Register(Component& component) {
    components_.push_back(RefTo(component));
    // Data-only components stop here, so they are never started, and TakesLateStep has no effect
    // for them.
    if (!component.TakesFrameSteps()) return;
    steppers_.push_back(RefTo(component));
    if (component.TakesLateStep()) lateSteppers_.push_back(RefTo(component));
    pendingStarts_.push_back(RefTo(component));
}

void Scene::Unregister(const Component& component) {
    // Only routines end here. Deactivation calls this too, and that component must stay listed to
    // resume later; entries of destroyed ones go in FlushDestroyed.
    routines_.StopHostedBy(&component);
}

void Scene::Step() {
    inStep_ = true;
    clock_.Advance();  // sampled once: every routine this frame sees the same now
    std::erase_if(wakeFrames_, [&](uint64_t frame) { return frame <= clock_.FrameCount(); });
    const uint64_t activity = routines_.Activity();
    const bool started = RunPendingStarts();
    RunStarted(steppers_, &Component::OnUpdate);
    routines_.ResumeDue(clock_);
    RunStarted(lateSteppers_, &Component::OnLateUpdate);
    FlushDestroyed();
    inStep_ = false;
    services_.store->CommitFrame();
    settled_ = !started && routines_.Activity() == activity;
}

int64_t Scene::StepsAtRest() const {
    // A store holding writes back (a failed commit) needs steps to retry them.
    if (!settled_ || services_.store->HasPendingWrites()) return 0;
    if (std::any_of(pendingStarts_.begin(), pendingStarts_.end(),
                    [](const Ref<Component>& ref) { return ref && ref->IsActive(); })) {
        return 0;
    }
    // The first step that has work, counted from the next one as 1.
    int64_t busy = routines_.StepsUntilDue(clock_);
    for (const uint64_t frame : wakeFrames_) {
        const auto ahead = static_cast<int64_t>(frame - std::min(frame, clock_.FrameCount()));
        busy = std::min(busy, std::max<int64_t>(ahead, 1));
    }
    return busy == kNeverSteps ? kNeverSteps : busy - 1;
}

void Scene::SkipSteps(int64_t steps) {
    if (steps <= 0) return;
    assert(steps <= StepsAtRest());
    clock_.Advance(steps);
    const size_t count = steppers_.size();
    for (size_t i = 0; i < count; ++i) {
        Ref<Component> ref = steppers_[i];
        if (ref && ref->started_ && ref->IsActive()) ref->OnSkippedSteps(steps);
    }
}

bool Scene::RunPendingStarts() {
    // Starts run in creation order; a component still inactive waits for a later frame.
    auto pending = std::move(pendingStarts_);
    pendingStarts_.clear();
    std::vector<Ref<Component>> later;
    bool started = false;
    for (const Ref<Component>& ref : pending) {
        if (!ref) continue;
        if (!ref->IsActive()) {
            later.push_back(ref);
            continue;
        }
        ref->started_ = true;
        ref->OnStart();
        started = true;
    }
    later.insert(later.end(), pendingStarts_.begin(), pendingStarts_.end());
    pendingStarts_ = std::move(later);
    return started;
}

void Scene::RunStarted(const std::vector<Ref<Component>>& list, void (Component::*phase)()) {
    // Over the count at the start: components added during the phase start next frame.
    const size_t count = list.size();
    for (size_t i = 0; i < count; ++i) {
        // Copied because a callback may add components and reallocate the list, which would
        // invalidate a reference into it.
        Ref<Component> ref = list[i];
        // Tested just before each call, since an earlier component in this phase may have
        // destroyed or deactivated this one.
        if (ref && ref->started_ && ref->IsActive()) (ref.Get()->*phase)();
    }
}

void Scene::FlushDestroyed() {
    if (!destroyedPending_) return;
    // The flag spares steps without destruction a pass over all the lists.
    destroyedPending_ = false;
    const auto dead = [](const Ref<Component>& ref) { return !ref; };
    std::erase_if(components_, dead);
    std::erase_if(steppers_, dead);
    std::erase_if(lateSteppers_, dead);
    std::erase_if(objects_, [](const auto& object) { return object->IsDestroyed(); });
}

}  // namespace engine
