#pragma once
#include <cstdint>
#include <functional>
#include <vector>

/// Runs a network event, on a copy: the handler may replace or destroy what held it.
inline void FireEvent(const std::function<void()>& event) {
    if (!event) return;
    std::function<void()> copy = event;
    copy();
}

/// Network events waiting to be delivered from the frame loop. Each runs in the first tick
/// at or after its frame, in the order the events were added.
class NetworkEventQueue {
public:
    void Add(uint64_t frame, std::function<void()> event);
    /// Runs the events that are due; events added meanwhile wait for a later tick.
    void RunDue(uint64_t frame);
    bool Empty() const { return entries_.empty(); }

private:
    struct Entry {
        uint64_t frame = 0;
        std::function<void()> event;
    };
    std::vector<Entry> entries_;
};
