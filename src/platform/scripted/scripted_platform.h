#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "screen/overlay.h"
#include "screen/key_event.h"
#include "screen/platform.h"
#include "screen/raster.h"
#include "screen/side_picture.h"

// A platform for tests and tools: key events at given virtual times, a clock
// that moves only when the program sleeps, and every presented raster handed
// to an observer. No window, no real time.
class ScriptedPlatform : public Platform {
public:
    // Thrown when the program waits without a time limit and the script holds no further event.
    struct ScriptExhausted {};

    // A key-down at time `at` that queues `key` (a character, or "\0" + scan
    // code); throws std::invalid_argument when no key queues that text.
    void keyAt(Ticks at, std::string_view key);
    // A key-down that queues nothing (Shift alone).
    void modifierAt(Ticks at);
    // Each character of the text as one key, all at time `at`, in order.
    void typeAt(Ticks at, std::string_view text);
    // Any key event, as a front end would hand it in.
    void eventAt(Ticks at, const KeyEvent& event);
    // A request to close the window.
    void quitAt(Ticks at);
    // Pages through both introduction pages with a key at 1 s and at 2 s, then,
    // unless it is empty, types the speed line at 3 s: how tests and tools start a run.
    void pageThroughIntroduction(std::string_view typedSpeed = {});
    // Lets virtual time pass as if the program were busy computing.
    void advance(Ticks duration) { now_ += duration; }

    void present(const Raster& raster) override;
    void pumpEvents(KeyEvents& events) override;
    Ticks now() override { return now_; }
    void waitUntil(Ticks deadline) override;
    void bell() override { ++bellCount; }
    void restoreDisplay() override { ++restoreCount; }
    void setOverlay(const ScreenOverlay& shown) override {
        overlay = shown;
        if (onOverlay) onOverlay(shown);
    }
    void setSidePicture(SidePicture* shown) override { side = shown; }

    // Called with each presented raster and the virtual time of the present.
    std::function<void(const Raster&, Ticks)> onPresent;
    Raster lastPresented;
    // Called with each overlay presenter mode sets.
    std::function<void(const ScreenOverlay&)> onOverlay;
    // Off where only onPresent looks at the pictures: copying each one would double a recording's time.
    bool keepsLastPresented = true;
    ScreenOverlay overlay;
    // The picture shown beside the raster, if any; marked shown at each present, after onPresent.
    SidePicture* side = nullptr;
    int presentCount = 0;
    int bellCount = 0;
    int restoreCount = 0;

    bool scriptDone() const { return next_ == events_.size(); }

private:
    struct Event {
        Ticks at;
        bool quit = false;
        KeyEvent key;
    };
    void add(Event event);

    std::vector<Event> events_;  // sorted by time, stable for equal times
    std::size_t next_ = 0;
    Ticks now_{0};
};

// Seconds as platform ticks, for scripts.
constexpr Ticks seconds(double s) { return Ticks(static_cast<std::int64_t>(s * 1e9)); }
