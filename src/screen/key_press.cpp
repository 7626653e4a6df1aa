#include "screen/key_press.h"

#include "screen/key_table.h"

bool isAltChord(const KeyEvent& down) {
    if (down.key == Key::Alt || !down.modifiers.alt || down.modifiers.altGraph) return false;
    // Ctrl+Alt with a character is how AltGr reaches some systems: a typed character, no chord.
    return !(down.modifiers.ctrl && down.character != 0);
}

KeyPress KeyPresses::take(const KeyEvent& event) {
    switch (event.kind) {
        case KeyEvent::Kind::FocusLost:
            altDown_ = false;
            altAlone_ = false;
            return {};
        case KeyEvent::Kind::Up: {
            if (event.key != Key::Alt) return {};
            const bool tap = altDown_ && altAlone_;
            altDown_ = false;
            altAlone_ = false;
            return {tap, {}};
        }
        case KeyEvent::Kind::Down: break;
    }
    if (event.key == Key::Alt) {
        // A held Alt repeats; only its first key-down starts a tap.
        if (!altDown_) altAlone_ = true;
        altDown_ = true;
        return {};
    }
    altAlone_ = false;
    if (isAltChord(event)) return {};
    return {true, keyText(event)};
}
