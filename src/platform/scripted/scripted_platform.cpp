/*
 * Plays a script of key and quit events against a virtual clock. Events wait sorted by time, next_
 * marks the first one not yet delivered, waitUntil moves the clock to the next event or the
 * deadline, and pumpEvents then hands out what is due.
 */
#include "platform/scripted/scripted_platform.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "screen/key_table.h"
#include "screen/program_end.h"

void ScriptedPlatform::add(Event event) {
    // upper_bound puts an event behind those of equal time, which keeps typed text in order. The
    // search starts at next_, so an event added late still lands among the undelivered ones.
    auto later = std::upper_bound(events_.begin() + static_cast<std::ptrdiff_t>(next_), events_.end(), event.at,
                                  [](Ticks at, const Event& e) { return at < e.at; });
    events_.insert(later, std::move(event));
}

void ScriptedPlatform::keyAt(Ticks at, std::string_view key) {
    const std::optional<KeyEvent> down = keyDownFor(key);
    if (!down) throw std::invalid_argument("no key queues the text \"" + std::string(key) + "\"");
    eventAt(at, *down);
}

void ScriptedPlatform::modifierAt(Ticks at) { eventAt(at, {KeyEvent::Kind::Down, Key::Shift, {.shift = true}, 0}); }

void ScriptedPlatform::typeAt(Ticks at, std::string_view text) {
    for (char c : text) keyAt(at, std::string_view(&c, 1));
}

void ScriptedPlatform::eventAt(Ticks at, const KeyEvent& event) { add({at, false, event}); }

void ScriptedPlatform::quitAt(Ticks at) { add({at, true, {}}); }

void ScriptedPlatform::pageThroughIntroduction(std::string_view typedSpeed) {
    keyAt(seconds(1), "a");
    keyAt(seconds(2), "b");
    if (!typedSpeed.empty()) typeAt(seconds(3), typedSpeed);
}

void ScriptedPlatform::present(const Raster& raster) {
    if (keepsLastPresented) lastPresented = raster;
    ++presentCount;
    if (onPresent) onPresent(raster, now_);
    if (side) side->markShown();
}

void ScriptedPlatform::pumpEvents(KeyEvents& events) {
    while (next_ < events_.size() && events_[next_].at <= now_) {
        // next_ moves on before a quit throws, so the same quit is not met again.
        const Event& event = events_[next_++];
        if (event.quit) throw ProgramEnd{0};
        events.push_back(event.key);
    }
}

void ScriptedPlatform::waitUntil(Ticks deadline) {
    // With the clock at 2 s, an event at 3 s and a deadline of 5 s, the wait ends at 3 s. An
    // overdue event ends it at once, and max keeps the clock from running back.
    if (next_ < events_.size() && events_[next_].at < deadline) {
        now_ = std::max(now_, events_[next_].at);
        return;
    }
    if (deadline == forever) throw ScriptExhausted{};
    now_ = std::max(now_, deadline);
}
