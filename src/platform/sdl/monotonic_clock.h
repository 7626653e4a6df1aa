#pragma once
#include <chrono>

#include "screen/platform.h"

// The monotonic clock the window's waits and presenter mode's overlay fading go by.
inline Ticks monotonicClock() {
    return std::chrono::duration_cast<Ticks>(std::chrono::steady_clock::now().time_since_epoch());
}
