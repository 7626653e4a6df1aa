#pragma once
#include <cstdint>
#include <deque>

// A key as the keyboard names it. Letters are the keys the layout labels A to
// Z, so that Ctrl+C is the key marked C whatever the layout; any key the
// table below does not name is Other and counts by the character it types.
enum class Key : std::uint8_t {
    Other,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Enter, Backspace, Tab, Escape, Pause,
    Home, End, PageUp, PageDown, Up, Down, Left, Right, Insert, Delete,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Shift, Ctrl, Alt, AltGraph, Meta,
};

// The modifiers held at the moment of the event.
struct Modifiers {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    bool altGraph = false;
    bool meta = false;
};

// What a front end reports of the keyboard, in arrival order.
struct KeyEvent {
    enum class Kind : std::uint8_t {
        Down,       // a key pressed, or repeated while held
        Up,         // a key released
        FocusLost,  // the keyboard went elsewhere: another window, or the window system's own shortcut
    };
    Kind kind = Kind::Down;
    Key key = Key::Other;
    Modifiers modifiers;
    char32_t character = 0;  // the character the key typed; 0 for none
    bool repeat = false;     // a Down the key sent again by itself, as it is held
};

using KeyEvents = std::deque<KeyEvent>;

// Key n of F1..F12 (n from 1 to 12).
constexpr Key functionKey(int n) { return static_cast<Key>(static_cast<int>(Key::F1) + n - 1); }
// The letter key labelled c ('a'..'z' or 'A'..'Z'), or Other.
constexpr Key letterKey(char32_t c) {
    if (c >= 'a' && c <= 'z') c -= 'a' - 'A';
    if (c < 'A' || c > 'Z') return Key::Other;
    return static_cast<Key>(static_cast<int>(Key::A) + static_cast<int>(c - 'A'));
}
