#include "ads/network_event_queue.hpp"

#include <utility>

void NetworkEventQueue::Add(uint64_t frame, std::function<void()> event) {
    entries_.push_back({frame, std::move(event)});
}

void NetworkEventQueue::RunDue(uint64_t frame) {
    std::vector<Entry> due;
    std::vector<Entry> later;
    for (Entry& entry : entries_) {
        (entry.frame <= frame ? due : later).push_back(std::move(entry));
    }
    entries_ = std::move(later);
    for (Entry& entry : due)
        FireEvent(entry.event);
}
