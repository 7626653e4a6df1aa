#include "screen/screen.h"

#include "screen/graphics.h"

void presentIfChanged(Screen& screen) {
    if (screen.raster.dirtyRows().empty()) return;
    screen.platform.present(screen.raster);
    screen.raster.clearDirty();
}

void serviceEvents(Screen& screen) {
    presentIfChanged(screen);
    screen.platform.pumpEvents(screen.keys);
}

void setGraphicsMode(Screen& screen) {
    screen.raster.fill(0);
    screen.window = WorldWindow{};
    screen.text = TextState{};
    resetGraphicsPosition(screen);
    screen.frameDeadline.reset();
}

void holdFrame(Screen& screen) {
    serviceEvents(screen);
    if (screen.onFramePause) screen.onFramePause();
    Ticks now = screen.platform.now();
    Ticks deadline = screen.frameDeadline ? *screen.frameDeadline + framePeriod : now + framePeriod;
    // A late frame is still held for a whole period: the pace moves on instead
    // of rushing the next frames to catch up.
    if (deadline < now) deadline = now + framePeriod;
    while (now < deadline) {
        screen.platform.waitUntil(deadline);
        screen.platform.pumpEvents(screen.keys);
        now = screen.platform.now();
    }
    screen.frameDeadline = deadline;
}
