#pragma once
#include <cstdint>
#include <vector>

#include "engine/time/clock.hpp"
#include "engine/time/routine.hpp"

namespace engine {

class Component;

/// Names a started routine; `{}` names none. Stopping by a stale handle is harmless.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

/// Runs routines in the order they were started. A wait always lasts at least until the next
/// frame; a clock wait ends in the first frame whose clock has counted its steps.
class RoutineScheduler {
public:
    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    /// Runs the routine at once up to its first wait; an empty handle if it ended already.
    RoutineHandle Start(Routine routine, const Component* host, const Clock& clock);
    /// Safe at any moment; a routine that stops itself ends at its next suspension.
    void Stop(RoutineHandle handle);
    void StopHostedBy(const Component* host);
    void ResumeDue(const Clock& clock);
    /// Ends every routine at once (the scene going away).
    void Clear();

    bool IsRunning(RoutineHandle handle) const;
    size_t Count() const;

    /// Steps from `clock` until the first step that resumes a routine: 1 for the next step,
    /// kNeverSteps when none can end (there is none, or all wait on a clock that stands still).
    int64_t StepsUntilDue(const Clock& clock) const;
    /// Counts starts, resumes and stops: unchanged over a step means it ran no routine.
    uint64_t Activity() const { return activity_; }

private:
    struct Entry {
        uint64_t id = 0;
        const Component* host = nullptr;
        Routine::Handle handle;
        WaitRequest wait;
        int64_t until = 0;  ///< the step count of the wait's clock that ends it
        uint64_t startFrame = 0;
        bool running = false;
        bool stopped = false;
    };

    void Resume(size_t index, const Clock& clock);
    bool IsDue(const Entry& entry, const Clock& clock) const;
    void DestroyFrame(Entry& entry);
    void Compact();
    Entry* Find(uint64_t id);
    const Entry* Find(uint64_t id) const;

    std::vector<Entry> entries_;
    uint64_t nextId_ = 1;
    int resumeDepth_ = 0;
    uint64_t activity_ = 0;
};

}  // namespace engine
