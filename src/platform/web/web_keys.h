#pragma once
#include <string_view>

#include "screen/key_event.h"

// A browser key event as KeyboardEvent reports it: `key` is the layout's
// character or the key's name ("Enter", "ArrowLeft", "F5", "Shift").
struct BrowserKeyDown {
    std::string_view key;
    bool ctrl = false;
    bool shift = false;
    bool alt = false;
    bool meta = false;
};

// The key event of a browser key-down (or, with `kind` Up, key-up).
KeyEvent browserKeyEvent(const BrowserKeyDown& event, KeyEvent::Kind kind = KeyEvent::Kind::Down);

// Whether the browser keeps its own action for a key-down: Alt chords, Meta
// shortcuts, Ctrl with characters other than letters (zoom) and every key
// that queues nothing stay the browser's; keys the program takes do not.
bool browserKeepsKey(const KeyEvent& down);
