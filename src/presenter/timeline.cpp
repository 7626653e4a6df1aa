#include "presenter/timeline.h"

#include <algorithm>

namespace {
constexpr Ticks oneSecond = std::chrono::seconds(1);
}

void Timeline::add(const TimelineEntry& entry) {
    if (entries_.empty() || entries_.back().phase != entry.phase || entries_.back().observation != entry.observation)
        phaseStarts_.push_back(entries_.size());
    entries_.push_back(entry);
}

std::size_t Timeline::phaseStart(std::size_t i) const {
    return *std::prev(std::upper_bound(phaseStarts_.begin(), phaseStarts_.end(), i));
}

std::size_t Timeline::nextPhaseStart(std::size_t i) const {
    const auto next = std::upper_bound(phaseStarts_.begin(), phaseStarts_.end(), i);
    return next == phaseStarts_.end() ? last() : *next;
}

std::size_t Timeline::earlierPhaseStart(std::size_t i) const {
    const auto start = std::prev(std::upper_bound(phaseStarts_.begin(), phaseStarts_.end(), i));
    if (*start != i || start == phaseStarts_.begin()) return *start;
    return *std::prev(start);
}

std::size_t Timeline::observationStart(std::size_t i) const {
    while (i > 0 && entries_[i - 1].observation == entries_[i].observation) --i;
    return i;
}

std::size_t Timeline::observationEnd(std::size_t i) const {
    while (i < last() && entries_[i + 1].observation == entries_[i].observation) ++i;
    return i;
}

std::size_t Timeline::secondLater(std::size_t i) const {
    const Ticks target = entries_[i].start + oneSecond;
    const auto later = std::lower_bound(entries_.begin() + static_cast<std::ptrdiff_t>(i), entries_.end(), target,
                                        [](const TimelineEntry& e, Ticks t) { return e.start < t; });
    return later == entries_.end() ? last() : static_cast<std::size_t>(later - entries_.begin());
}

std::size_t Timeline::secondEarlier(std::size_t i) const {
    const Ticks target = entries_[i].start - oneSecond;
    const auto after = std::upper_bound(entries_.begin(), entries_.begin() + static_cast<std::ptrdiff_t>(i), target,
                                        [](Ticks t, const TimelineEntry& e) { return t < e.start; });
    return after == entries_.begin() ? 0 : static_cast<std::size_t>(after - entries_.begin()) - 1;
}
