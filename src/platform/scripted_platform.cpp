/*
 * Feeds scripted keys, bare modifiers and quits straight into a KeyQueue as a virtual clock
 * reaches their times. The program's waits move the clock, at most to the next undelivered event,
 * and pumpEvents delivers everything due by then.
 */
#include "platform/scripted_platform.h"

#include <algorithm>

#include "screen/key_queue.h"
#include "screen/program_end.h"

void ScriptedPlatform::add(Event event) {
    // Searches only the undelivered part, and places equal times in the order they were added.
    auto later = std::upper_bound(events_.begin() + static_cast<std::ptrdiff_t>(next_), events_.end(), event.at,
                                  [](Ticks at, const Event& e) { return at < e.at; });
    events_.insert(later, std::move(event));
}

void ScriptedPlatform::keyAt(Ticks at, std::string key) { add({at, Event::Kind::Key, std::move(key)}); }

void ScriptedPlatform::modifierAt(Ticks at) { add({at, Event::Kind::Modifier, {}}); }

void ScriptedPlatform::typeAt(Ticks at, std::string_view text) {
    for (char c : text) keyAt(at, std::string(1, c));
}

void ScriptedPlatform::quitAt(Ticks at) { add({at, Event::Kind::Quit, {}}); }

void ScriptedPlatform::pageThroughIntroduction(std::string_view typedSpeed) {
    keyAt(seconds(1), "a");
    keyAt(seconds(2), "b");
    if (!typedSpeed.empty()) typeAt(seconds(3), typedSpeed);
}

void ScriptedPlatform::present(const Raster& raster) {
    // Stored and counted before the callback, so an observer already finds this raster in
    // lastPresented.
    lastPresented = raster;
    ++presentCount;
    if (onPresent) onPresent(raster, now_);
}

void ScriptedPlatform::pumpEvents(KeyQueue& keys) {
    while (next_ < events_.size() && events_[next_].at <= now_) {
        const Event& event = events_[next_++];
        switch (event.kind) {
            case Event::Kind::Key: keys.press(event.key); break;
            case Event::Kind::Modifier: keys.keyDown(); break;
            case Event::Kind::Quit: throw ProgramEnd{0};
        }
    }
}

void ScriptedPlatform::waitUntil(Ticks deadline) {
    // An event exactly at the deadline needs no early return: the clock reaches that time below,
    // and the next pump delivers it.
    if (next_ < events_.size() && events_[next_].at < deadline) {
        now_ = std::max(now_, events_[next_].at);
        return;
    }
    // Without a later event an endless wait could not finish, so it ends the run by throwing.
    if (deadline == forever) throw ScriptExhausted{};
    now_ = std::max(now_, deadline);
}
