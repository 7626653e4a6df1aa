#include "platform/sdl/x11_wait.h"

#include <SDL.h>
// Xlib's Screen would clash with the program's own.
#define Screen X11Screen
#include <SDL_syswm.h>
#undef Screen
#include <poll.h>

#include <algorithm>
#include <climits>
#include <thread>

#include "platform/sdl/monotonic_clock.h"

namespace {

XConnection xConnectionOf(SDL_Window* window) {
    XConnection connection;
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
        connection.display = info.info.x11.display;
        connection.descriptor = ConnectionNumber(connection.display);
    }
#else
    (void)window;
#endif
    return connection;
}

// Whether the X connection holds events or data not yet taken into SDL's queue.
bool xInputPending(const XConnection& connection) {
#if defined(SDL_VIDEO_DRIVER_X11)
    return connection.display && XPending(connection.display) > 0;
#else
    (void)connection;
    return false;
#endif
}

// Waits in SDL for an event in whole milliseconds, and sleeps the rest, so
// that a frame ends on its deadline and not up to a millisecond after it.
void waitInSdl(Ticks deadline, Ticks now) {
    if (deadline == forever) {
        SDL_WaitEvent(nullptr);
        return;
    }
    const Ticks left = deadline - now;
    if (left <= Ticks::zero()) return;
    const auto milliseconds = std::chrono::floor<std::chrono::milliseconds>(left).count();
    if (milliseconds > 0 &&
        SDL_WaitEventTimeout(nullptr, static_cast<int>(std::min<decltype(milliseconds)>(milliseconds, INT_MAX))) != 0)
        return;
    std::this_thread::sleep_until(
        std::chrono::steady_clock::time_point(std::chrono::duration_cast<std::chrono::steady_clock::duration>(deadline)));
}

bool sdlEventsQueued() { return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0; }

// Sleeps on the X connection until input arrives or the deadline passes, in
// one sleep to the nanosecond. True unless it slept to the deadline, or
// found it passed, with nothing arrived.
bool waitOnConnection(int descriptor, Ticks deadline, Ticks now) {
    pollfd input{descriptor, POLLIN, 0};
    if (deadline == forever) return ::poll(&input, 1, -1) != 0;
    const Ticks left = deadline - now;
    if (left <= Ticks::zero()) return false;
    const auto seconds = std::chrono::floor<std::chrono::seconds>(left);
    const timespec timeout{static_cast<time_t>(seconds.count()), static_cast<long>((left - seconds).count())};
    return ::ppoll(&input, 1, &timeout, nullptr) != 0;
}

// With nothing arrived, SDL still gets a pump this often, for what it does
// by time alone: focus changes it holds back for a moment, and the quit it
// queues on SIGINT or SIGTERM.
constexpr auto quietPumpInterval = std::chrono::milliseconds(50);

}  // namespace

void X11Waits::connect(SDL_Window* window) { x_ = xConnectionOf(window); }

bool X11Waits::nothingToPump() {
    if (x_.descriptor < 0 || monotonicClock() - lastPump_ >= quietPumpInterval || sdlEventsQueued()) return false;
    connectionQuiet_ = connectionQuiet_ || !xInputPending(x_);
    return connectionQuiet_;
}

void X11Waits::pumping() {
    lastPump_ = monotonicClock();
    connectionQuiet_ = false;
}

void X11Waits::waitUntil(Ticks deadline) {
    if (x_.descriptor < 0) {
        waitInSdl(deadline, monotonicClock());
        return;
    }
    // Before a wait with no end, SDL pumps once more: a quit it queued on a
    // signal since its last pump must not wait for a key.
    if (deadline == forever) {
        SDL_PumpEvents();
        connectionQuiet_ = false;
    }
    if (sdlEventsQueued() || (!connectionQuiet_ && xInputPending(x_))) {
        connectionQuiet_ = false;
        return;
    }
    connectionQuiet_ = !waitOnConnection(x_.descriptor, deadline, monotonicClock());
}
