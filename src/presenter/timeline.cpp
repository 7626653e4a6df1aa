/*
 * Keeps the presented pictures in time order and turns a picture's index into the index a jump
 * should show. Adding a picture also notes where a new phase begins, so phase jumps are binary
 * searches over those notes, while observation and turn-around jumps scan the neighbouring
 * entries. The queries change nothing, need at least one picture, and take an index within the
 * list.
 */
#include "presenter/timeline.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr Ticks oneSecond = std::chrono::seconds(1);
// The sweep's step of the momentary speed, in c.
constexpr double sweepStep = 0.1;
// A speed this close to a step counts as at it: float speeds land a hair beside the tenths.
constexpr double sweepTolerance = 1e-5;
}

void Timeline::add(const TimelineEntry& entry) {
    // Runs before the append, so the size is still the new picture's own index; the first picture
    // always opens a phase, which makes 0 the first start.
    if (entries_.empty() || entries_.back().phase != entry.phase || entries_.back().observation != entry.observation)
        phaseStarts_.push_back(entries_.size());
    entries_.push_back(entry);
}

std::size_t Timeline::phaseStart(std::size_t i) const {
    // The first start beyond i has the one at or before i just ahead of it; since 0 is a start,
    // stepping back is valid.
    return *std::prev(std::upper_bound(phaseStarts_.begin(), phaseStarts_.end(), i));
}

std::size_t Timeline::nextPhaseStart(std::size_t i) const {
    const auto next = std::upper_bound(phaseStarts_.begin(), phaseStarts_.end(), i);
    return next == phaseStarts_.end() ? wholeUntil(last()) : wholeFrom(*next);
}

std::size_t Timeline::earlierPhaseStart(std::size_t i) const {
    const auto start = std::prev(std::upper_bound(phaseStarts_.begin(), phaseStarts_.end(), i));
    const std::size_t landing = wholeFrom(*start);
    // Compares with the whole picture, not the raw start. If a phase starts at 10 with a partial
    // picture and 11 is whole, 12 goes to 11, while 11 and 10 go on to the phase before.
    if (i > landing || start == phaseStarts_.begin()) return landing;
    return wholeFrom(*std::prev(start));
}

std::size_t Timeline::observationStart(std::size_t i) const {
    while (i > 0 && entries_[i - 1].observation == entries_[i].observation) --i;
    return wholeFrom(i);
}

std::size_t Timeline::observationEnd(std::size_t i) const {
    while (i < last() && entries_[i + 1].observation == entries_[i].observation) ++i;
    return wholeUntil(i);
}

std::size_t Timeline::wholeFrom(std::size_t i) const {
    while (i < last() && !entries_[i].whole) ++i;
    return i;
}

std::size_t Timeline::wholeUntil(std::size_t i) const {
    while (i > 0 && !entries_[i].whole) --i;
    return i;
}

std::vector<std::size_t> Timeline::sweepLandings(std::size_t i) const {
    const int observation = entries_[i].observation;
    std::size_t first = i;
    while (first > 0 && entries_[first - 1].observation == observation) --first;
    while (first <= last() && entries_[first].observation == observation && !entries_[first].momentary) ++first;
    // No momentary picture in this observation: the empty list makes both sweep moves stay at i.
    if (first > last() || entries_[first].observation != observation) return {};
    std::size_t end = first;
    while (end < last() && entries_[end + 1].momentary && entries_[end + 1].observation == observation) ++end;

    // Speeds fall through the turn-around, so the scan stops at the first picture no faster than
    // the one asked for, or at the end.
    const auto firstAtOrPast = [&](double speed) {
        std::size_t at = first;
        while (at < end && entries_[at].momentaryBeta > speed + sweepTolerance) ++at;
        return wholeFrom(at);
    };
    std::vector<std::size_t> landings{wholeFrom(first)};
    const double fastest = entries_[first].momentaryBeta;
    const double slowest = entries_[end].momentaryBeta;
    // From 0.8 to -0.8 the steps 7 down to -7 add landings; 8 and -8 are left to the separate
    // first and last landings.
    for (int step = static_cast<int>(std::floor(fastest / sweepStep));; --step) {
        const double speed = step * sweepStep;
        if (speed <= slowest + sweepTolerance) break;
        if (speed < fastest - sweepTolerance) landings.push_back(firstAtOrPast(speed));
    }
    landings.push_back(firstAtOrPast(slowest));
    // One picture can pass several tenths at once and be listed repeatedly; a repeat would be a
    // landing that moves nowhere.
    landings.erase(std::unique(landings.begin(), landings.end()), landings.end());
    return landings;
}

std::size_t Timeline::sweepOnward(std::size_t i) const {
    const std::vector<std::size_t> landings = sweepLandings(i);
    const auto next = std::upper_bound(landings.begin(), landings.end(), i);
    return next == landings.end() ? i : *next;
}

std::size_t Timeline::sweepBack(std::size_t i) const {
    const std::vector<std::size_t> landings = sweepLandings(i);
    // Finds the first landing at or after i, so the one before it is strictly earlier even when i
    // is itself a landing.
    const auto after = std::lower_bound(landings.begin(), landings.end(), i);
    return after == landings.begin() ? i : *std::prev(after);
}

std::size_t Timeline::secondLater(std::size_t i) const {
    const Ticks target = entries_[i].start + oneSecond;
    const auto later = std::lower_bound(entries_.begin() + static_cast<std::ptrdiff_t>(i), entries_.end(), target,
                                        [](const TimelineEntry& e, Ticks t) { return e.start < t; });
    return later == entries_.end() ? last() : static_cast<std::size_t>(later - entries_.begin());
}

std::size_t Timeline::secondEarlier(std::size_t i) const {
    const Ticks target = entries_[i].start - oneSecond;
    // With starts at 0, 0.4, 0.9 and 1.3 s, going back from 1.3 targets 0.3, and the last start
    // not after it is 0.
    const auto after = std::upper_bound(entries_.begin(), entries_.begin() + static_cast<std::ptrdiff_t>(i), target,
                                        [](Ticks t, const TimelineEntry& e) { return t < e.start; });
    return after == entries_.begin() ? 0 : static_cast<std::size_t>(after - entries_.begin()) - 1;
}
