#pragma once
#include <cstddef>
#include <vector>

#include "scene/run_phase.h"
#include "screen/platform.h"

// One presented picture of the run as the default mode shows it.
struct TimelineEntry {
    Ticks start{0};                   // since the start of observation 1
    Ticks duration{0};                // how long it stays: a frame period, or a whole wait
    int observation = 1;              // 1 or 2
    RunPhase phase = RunPhase::OutTrip;
    Ticks sinceObservationStart{0};
};

// The presented pictures of observation 1, the pause and observation 2 in
// order, and where each control takes the picture shown.
class Timeline {
public:
    void add(const TimelineEntry& entry);
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    const TimelineEntry& operator[](std::size_t i) const { return entries_[i]; }
    std::size_t last() const { return entries_.size() - 1; }

    // The first picture of the phase that picture i belongs to.
    std::size_t phaseStart(std::size_t i) const;
    // The first picture of the next phase, or the last picture when i is in the last phase.
    std::size_t nextPhaseStart(std::size_t i) const;
    // The start of i's phase, or the previous phase's start when i is already at a start.
    std::size_t earlierPhaseStart(std::size_t i) const;
    std::size_t observationStart(std::size_t i) const;
    std::size_t observationEnd(std::size_t i) const;
    // The first picture at least one second of the run later, or the last.
    std::size_t secondLater(std::size_t i) const;
    // The last picture at least one second of the run earlier, or the first.
    std::size_t secondEarlier(std::size_t i) const;

private:
    std::vector<TimelineEntry> entries_;
    std::vector<std::size_t> phaseStarts_;
};
