#pragma once
#include "screen/platform.h"

struct SDL_Window;
struct _XDisplay;  // Xlib's Display, declared as Xlib itself does

// The window's X connection, to wait on directly; none on other video drivers.
struct XConnection {
    _XDisplay* display = nullptr;
    int descriptor = -1;
};

// The window's waits for input or a deadline, and the pumps of SDL's events
// they let it skip. SDL's own wait pumps its events before and after it
// sleeps, and each pump reads the X connection a few times: the waits of a
// frame cost more than its drawing. So they sleep on the connection itself,
// and in SDL only where the window has none.
class X11Waits {
public:
    // Finds the window's X connection.
    void connect(SDL_Window* window);
    // Something may have read the X connection since it was last found quiet.
    void connectionRead() { connectionQuiet_ = false; }
    // Whether the pump about to run can be skipped: SDL's pump reads the X
    // connection several times a call, and a frame pumps twice; where SDL's
    // queue and the connection hold nothing, one look at the connection does instead.
    bool nothingToPump();
    // Notes a pump of SDL's events, which reads the connection, starting now.
    void pumping();
    // Sleeps until input arrives or the deadline passes; the pump after it takes the input in.
    void waitUntil(Ticks deadline);

private:
    XConnection x_;
    Ticks lastPump_{};
    // The X connection was found holding nothing, and nothing has read from
    // it since: the look just before a wait, and a wait that ran to its end,
    // need not be followed by another look.
    bool connectionQuiet_ = false;
};
