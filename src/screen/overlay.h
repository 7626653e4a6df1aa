#pragma once
#include <string>
#include <vector>

#include "screen/platform.h"

// What presenter mode shows beside or over the picture on the screen only,
// never in the raster: a status line, and a help panel when asked for.
struct ScreenOverlay {
    std::string status;              // empty: nothing to show
    Ticks statusFadesAt = forever;   // where it covers the picture, it is shown until then
    std::vector<std::string> help;   // empty: no help panel

    friend bool operator==(const ScreenOverlay&, const ScreenOverlay&) = default;
};
