#include "screen/screen.h"

void presentIfChanged(Screen& screen) {
    if (screen.raster.dirtyRows().empty()) return;
    if (screen.onPresent) screen.onPresent();
    screen.platform.present(screen.raster);
    screen.raster.clearDirty();
}

void fetchKeyEvents(Screen& screen) { screen.platform.pumpEvents(screen.keyEvents); }

bool takeKeyEvent(Screen& screen) {
    if (screen.keyEvents.empty()) return false;
    const KeyEvent event = screen.keyEvents.front();
    screen.keyEvents.pop_front();
    screen.keys.press(screen.keyPresses.take(event));
    return true;
}

void takeKeyEvents(Screen& screen) {
    while (takeKeyEvent(screen)) {
    }
}

void serviceEvents(Screen& screen) {
    presentIfChanged(screen);
    fetchKeyEvents(screen);
    takeKeyEvents(screen);
}

void setGraphicsMode(Screen& screen) {
    screen.raster.fill(0);
    // No world window, the text at the top left, the graphics position at the centre pixel.
    screen.drawing() = DrawingState{};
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
        fetchKeyEvents(screen);
        takeKeyEvents(screen);
        now = screen.platform.now();
    }
    screen.frameDeadline = deadline;
}
