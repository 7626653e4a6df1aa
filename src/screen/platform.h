#pragma once
#include <chrono>

#include "screen/key_event.h"

class Raster;
class SidePicture;
struct ScreenOverlay;

// Monotonic time as the platform counts it.
using Ticks = std::chrono::nanoseconds;

// What the program needs of the machine. The core never reads a clock or an
// event by itself: it asks the platform inside the calls that wait.
class Platform {
public:
    virtual ~Platform() = default;
    // Shows the raster as it is now; rows outside raster.dirtyRows() are unchanged since the last call.
    virtual void present(const Raster& raster) = 0;
    // Appends pending keyboard events to `events`, in arrival order. A request
    // to close the window throws ProgramEnd.
    virtual void pumpEvents(KeyEvents& events) = 0;
    virtual Ticks now() = 0;
    // Sleeps until the deadline, or less when an event arrives first. Never busy-waits.
    virtual void waitUntil(Ticks deadline) = 0;
    // A short tone for a refused key; silent when there is no audio device.
    virtual void bell() = 0;
    // Gives the display back as it was before the program started.
    virtual void restoreDisplay() = 0;
    // Presenter mode's status and help, shown from the next present on; drawn
    // on the screen only, never into the raster. Platforms without a place for it ignore it.
    virtual void setOverlay(const ScreenOverlay&) {}
    // From the next present on, shows `side` beside the raster, the two fitted
    // to the screen as one picture; null shows the raster alone. The platform
    // sends what side->changed() names at each present and marks it shown.
    // Platforms without a place for it ignore it.
    virtual void setSidePicture(SidePicture*) {}
};

inline constexpr Ticks forever = Ticks::max();
