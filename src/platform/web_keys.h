#pragma once
#include <string>
#include <string_view>

// A browser key-down as KeyboardEvent reports it: `key` is the layout's
// character or the key's name ("Enter", "ArrowLeft", "F5", "Shift").
struct BrowserKeyDown {
    std::string_view key;
    bool ctrl = false;
    bool shift = false;
    bool alt = false;
    bool meta = false;
};

// What one key-down does: the key text it queues (empty: none, the key-press
// signal only) and whether the browser keeps its own action for the key.
struct BrowserKeyAction {
    std::string text;
    bool browserKeepsKey = false;
};

// Maps a key-down to the key texts of the desktop program: printable ASCII
// characters as typed, ENTER as character 13, Ctrl+letter as 1..26, cursor and
// function keys as character 0 and the PC scan code. Alt and Meta shortcuts,
// Ctrl with other characters (zoom) and keys without a text stay the browser's.
BrowserKeyAction browserKeyAction(const BrowserKeyDown& event);
