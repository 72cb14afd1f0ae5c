#include "ads/network_event_queue.hpp"

#include <utility>

namespace {
// Clock sums of fixed deltas drift by rounding; an event due to within this much runs.
constexpr double kTimeEpsilon = 1e-7;
}  // namespace

void NetworkEventQueue::Add(uint64_t frame, double realTime, std::function<void()> event) {
    entries_.push_back({frame, realTime, std::move(event)});
}

void NetworkEventQueue::RunDue(uint64_t frame, double realTime) {
    std::vector<Entry> due;
    std::vector<Entry> later;
    for (Entry& entry : entries_) {
        const bool isDue = entry.frame <= frame && entry.realTime <= realTime + kTimeEpsilon;
        (isDue ? due : later).push_back(std::move(entry));
    }
    entries_ = std::move(later);
    for (Entry& entry : due)
        FireEvent(entry.event);
}
