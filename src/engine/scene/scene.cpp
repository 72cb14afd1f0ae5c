#include "engine/scene/scene.hpp"

#include <algorithm>
#include <limits>

#include "engine/prefs/memory_store.hpp"

namespace engine {

bool IsObjectLive(const GameObject& object) {
    return !object.IsDestroyed();
}

Scene::Scene(Services services) : services_(std::move(services)) {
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
    if (parent != nullptr) object.SetParent(parent);
    return object;
}

GameObject& Scene::Instantiate(const Prefab& prefab, GameObject* parent) {
    GameObject& object = CreateObject(prefab->name, parent);
    if (prefab->build) prefab->build(object);
    return object;
}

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

std::vector<GameObject*> Scene::Roots() const {
    std::vector<GameObject*> roots;
    for (const auto& object : objects_) {
        if (!object->IsDestroyed() && object->Parent() == nullptr) roots.push_back(object.get());
    }
    return roots;
}

void Scene::Register(Component& component) {
    components_.push_back(RefTo(component));
    if (!component.TakesFrameSteps()) return;
    steppers_.push_back(RefTo(component));
    if (component.TakesLateStep()) lateSteppers_.push_back(RefTo(component));
    pendingStarts_.push_back(RefTo(component));
}

void Scene::Unregister(const Component& component) {
    routines_.StopHostedBy(&component);
}

namespace {
// Clock sums of fixed steps drift by rounding: a wake-up due to within this much is due.
constexpr double kWakeEpsilon = 1e-6;
}  // namespace

void Scene::Step() {
    inStep_ = true;
    clock_.Advance(kFixedStep);  // sampled once: every routine this frame sees the same now
    std::erase_if(wakeTimes_, [&](double at) { return at <= clock_.WallTime() + kWakeEpsilon; });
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

bool Scene::AtRest() const {
    // A store holding writes back (a failed commit) needs steps to retry them.
    if (!settled_ || services_.store->HasPendingWrites()) return false;
    if (std::any_of(pendingStarts_.begin(), pendingStarts_.end(),
                    [](const Ref<Component>& ref) { return ref && ref->IsActive(); })) {
        return false;
    }
    Clock next = clock_;
    next.Advance(kFixedStep);
    const bool woken = std::any_of(wakeTimes_.begin(), wakeTimes_.end(),
                                   [&](double at) { return at <= next.WallTime() + kWakeEpsilon; });
    return !woken && !routines_.AnyDue(next);
}

void Scene::SkipStep() {
    clock_.Advance(kFixedStep);
    RunStarted(steppers_, &Component::OnSkippedStep);
}

double Scene::SecondsUntilBusy() const {
    if (!AtRest()) return 0.0;
    double soonest = routines_.SecondsUntilDue(clock_);
    for (const double at : wakeTimes_)
        soonest = std::min(soonest, std::max(at - clock_.WallTime(), 0.0));
    return soonest;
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
        Ref<Component> ref = list[i];
        if (ref && ref->started_ && ref->IsActive()) (ref.Get()->*phase)();
    }
}

void Scene::FlushDestroyed() {
    if (!destroyedPending_) return;
    destroyedPending_ = false;
    const auto dead = [](const Ref<Component>& ref) { return !ref; };
    std::erase_if(components_, dead);
    std::erase_if(steppers_, dead);
    std::erase_if(lateSteppers_, dead);
    std::erase_if(objects_, [](const auto& object) { return object->IsDestroyed(); });
}

}  // namespace engine
