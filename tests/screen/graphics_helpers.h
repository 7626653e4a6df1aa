#pragma once
#include <set>
#include <utility>

#include "platform/scripted/scripted_platform.h"
#include "screen/graphics.h"
#include "screen/screen.h"

using PixelSet = std::set<std::pair<int, int>>;

// Every pixel that is not colour 0, as (column, row).
inline PixelSet litPixels(const Raster& raster) {
    PixelSet lit;
    for (int y = 0; y < Raster::height; ++y)
        for (int x = 0; x < Raster::width; ++x)
            if (raster.at(x, y) != 0) lit.insert({x, y});
    return lit;
}

// A screen in the graphics mode with no world window: world coordinates are pixels, y down.
struct PixelScreen {
    PixelScreen() { setGraphicsMode(screen); }
    ScriptedPlatform platform;
    Screen screen{platform};
};

// A screen with the system's world window: x -320..320, y -240..240, y up.
struct WorldScreen : PixelScreen {
    WorldScreen() { setWorldWindow(screen, -320, 240, 320, -240); }
};
