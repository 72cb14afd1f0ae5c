#include "engine/time/routine_scheduler.hpp"

#include <algorithm>

namespace engine {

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
    entry.until = clock.Steps(entry.wait.clock) + entry.wait.steps;
}

bool RoutineScheduler::IsDue(const Entry& entry, const Clock& clock) const {
    if (entry.stopped || entry.running || clock.FrameCount() <= entry.startFrame) return false;
    if (entry.wait.kind == WaitRequest::Kind::Frame) return true;
    return clock.Steps(entry.wait.clock) >= entry.until;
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

int64_t RoutineScheduler::StepsUntilDue(const Clock& clock) const {
    int64_t soonest = kNeverSteps;
    for (const Entry& entry : entries_) {
        if (entry.stopped || entry.running) continue;
        const int64_t left = entry.wait.kind == WaitRequest::Kind::Frame
                                 ? 0
                                 : entry.until - clock.Steps(entry.wait.clock);
        // A wait that has run out ends in the next step, even on a clock that stands still.
        if (left <= 0) return 1;
        if (!clock.StandsStill(entry.wait.clock)) soonest = std::min(soonest, left);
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
