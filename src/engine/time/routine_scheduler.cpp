#include "engine/time/routine_scheduler.hpp"

#include <algorithm>
#include <limits>

namespace engine {

namespace {
// A wait due to within this much ends: clock sums of fixed deltas drift by rounding, and a
// duration given as a float is up to half a microsecond off below 16 s (4.3f is 4.3000002).
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

RoutineScheduler::~RoutineScheduler() {
    Clear();
}

void RoutineScheduler::Clear() {
    for (Entry& entry : entries_)
        DestroyFrame(entry);
    entries_.clear();
}

RoutineHandle RoutineScheduler::Start(Routine routine, const Component* host, const Clock& clock) {
    if (!routine.Valid()) return {};
    Entry entry;
    entry.id = nextId_++;
    entry.host = host;
    entry.handle = routine.Release();
    entries_.push_back(entry);
    const uint64_t id = entry.id;
    Resume(entries_.size() - 1, clock);
    return IsRunning({id}) ? RoutineHandle{id} : RoutineHandle{};
}

void RoutineScheduler::Resume(size_t index, const Clock& clock) {
    ++activity_;
    Routine::Handle handle = entries_[index].handle;
    entries_[index].running = true;
    ++resumeDepth_;
    handle.resume();
    --resumeDepth_;
    // The vector may have grown while the routine ran; look the entry up again.
    Entry& entry = entries_[index];
    entry.running = false;
    std::exception_ptr error = handle.promise().error;
    if (handle.done() || entry.stopped || error) {
        entry.stopped = true;
        DestroyFrame(entry);
        if (error) std::rethrow_exception(error);
        return;
    }
    entry.wait = handle.promise().wait;
    entry.startFrame = clock.FrameCount();
    entry.until = clock.Now(entry.wait.clock) + entry.wait.seconds;
}

bool RoutineScheduler::IsDue(const Entry& entry, const Clock& clock) const {
    if (entry.stopped || entry.running || clock.FrameCount() <= entry.startFrame) return false;
    if (entry.wait.kind == WaitRequest::Kind::Frame) return true;
    return clock.Now(entry.wait.clock) + kTimeEpsilon >= entry.until;
}

void RoutineScheduler::ResumeDue(const Clock& clock) {
    // Routines started during this pass are appended and are never due in the frame they
    // started, so the growing vector is safe to walk by index.
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (IsDue(entries_[i], clock)) Resume(i, clock);
    }
    if (resumeDepth_ == 0) Compact();
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    Entry* entry = Find(handle.id);
    if (entry == nullptr || entry->stopped) return;
    ++activity_;
    entry->stopped = true;
    if (!entry->running) DestroyFrame(*entry);
}

void RoutineScheduler::StopHostedBy(const Component* host) {
    for (Entry& entry : entries_) {
        if (entry.host == host && !entry.stopped) Stop({entry.id});
    }
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    const Entry* entry = Find(handle.id);
    return entry != nullptr && !entry->stopped;
}

bool RoutineScheduler::AnyDue(const Clock& clock) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& entry) { return IsDue(entry, clock); });
}

double RoutineScheduler::SecondsUntilDue(const Clock& clock) const {
    double soonest = std::numeric_limits<double>::infinity();
    for (const Entry& entry : entries_) {
        if (entry.stopped || entry.running) continue;
        if (entry.wait.kind == WaitRequest::Kind::Frame) return 0.0;
        // Seconds of the wall clock per second of the wait's clock: 0 where it stands still.
        double pace = 1.0;
        if (entry.wait.clock != ClockKind::Wall && clock.Suspended()) pace = 0.0;
        if (entry.wait.clock == ClockKind::Game) pace *= clock.TimeScale();
        if (pace <= 0.0) continue;
        const double left = entry.until - clock.Now(entry.wait.clock);
        soonest = std::min(soonest, std::max(left, 0.0) / pace);
    }
    return soonest;
}

size_t RoutineScheduler::Count() const {
    return static_cast<size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.stopped; }));
}

void RoutineScheduler::DestroyFrame(Entry& entry) {
    if (entry.handle && !entry.running) {
        entry.handle.destroy();
        entry.handle = {};
    }
}

void RoutineScheduler::Compact() {
    std::erase_if(entries_, [](const Entry& e) { return e.stopped && !e.handle; });
}

RoutineScheduler::Entry* RoutineScheduler::Find(uint64_t id) {
    if (id == 0) return nullptr;
    // Entries stay in start order, which is id order.
    auto it = std::lower_bound(entries_.begin(), entries_.end(), id,
                               [](const Entry& e, uint64_t wanted) { return e.id < wanted; });
    return it == entries_.end() || it->id != id ? nullptr : &*it;
}

const RoutineScheduler::Entry* RoutineScheduler::Find(uint64_t id) const {
    return const_cast<RoutineScheduler*>(this)->Find(id);
}

}  // namespace engine
