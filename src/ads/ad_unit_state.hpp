#pragma once
#include <cstdint>

/// What a stand-in network keeps of one ad unit: its subscribed events and its load state.
/// The unit object owns it; pending network work holds it weakly, so a destroyed unit
/// reports nothing.
template <class Events>
struct AdUnitState {
    Events events;
    bool loading = false;
    bool loaded = false;
    uint64_t requestFrame = 0;
};
