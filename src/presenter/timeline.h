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
    bool whole = true;        // false: presented between an erase and a draw, the next picture completes it
    bool momentary = false;   // shows a momentary system of the turn-around (observation 1's magenta read-outs)
    float momentaryBeta = 0;  // that system's speed, from +v through 0 to -v
};

// The presented pictures of observation 1, the pause and observation 2 in
// order, and where each control takes the picture shown. Every jump lands on
// a whole picture.
class Timeline {
public:
    void add(const TimelineEntry& entry);
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    const TimelineEntry& operator[](std::size_t i) const { return entries_[i]; }
    std::size_t last() const { return entries_.size() - 1; }

    // The first picture of the phase that picture i belongs to.
    std::size_t phaseStart(std::size_t i) const;
    // The first picture of the next phase, or the last when i is in the last phase.
    std::size_t nextPhaseStart(std::size_t i) const;
    // The start of i's phase, or the previous phase's start when i is already at a start.
    std::size_t earlierPhaseStart(std::size_t i) const;
    std::size_t observationStart(std::size_t i) const;
    std::size_t observationEnd(std::size_t i) const;
    // The first picture at least one second of the run later, or the last.
    std::size_t secondLater(std::size_t i) const;
    // The last picture at least one second of the run earlier, or the first.
    std::size_t secondEarlier(std::size_t i) const;
    // The next or previous landing of the sweep through i's observation's turn-around, or i when none is.
    std::size_t sweepOnward(std::size_t i) const;
    std::size_t sweepBack(std::size_t i) const;
    // The turn-around's landings in i's observation: its first picture (+v), the first
    // picture at or past each tenth of c between, and its last picture (-v).
    std::vector<std::size_t> sweepLandings(std::size_t i) const;

private:
    // The first whole picture at or after i (the last picture when none is), and the last at or before i.
    std::size_t wholeFrom(std::size_t i) const;
    std::size_t wholeUntil(std::size_t i) const;

    std::vector<TimelineEntry> entries_;
    std::vector<std::size_t> phaseStarts_;
};
