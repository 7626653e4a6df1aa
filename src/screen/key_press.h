#pragma once
#include <string>

#include "screen/key_event.h"

// Whether a key event is a key press for the program, and what it queues.
struct KeyPress {
    bool signal = false;  // raises the key-press signal that ends a wait
    std::string text;     // the key text to queue; empty for none
};

// A key pressed while Alt is held (Alt+Enter, Alt+Tab, Alt+F4, ...) belongs to
// the window system or the browser.
bool isAltChord(const KeyEvent& down);

// Turns key events into key presses. Every key-down raises the signal except
// Alt and the chords made with it; Alt pressed and released alone raises it at
// its release, unless the keyboard went elsewhere in between (the window
// system took the chord for itself).
class KeyPresses {
public:
    KeyPress take(const KeyEvent& event);

private:
    bool altDown_ = false;
    bool altAlone_ = false;
};
