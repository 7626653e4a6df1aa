#pragma once
#include <cstdint>

#include "screen/key_event.h"

union SDL_Event;

// SDL's keyboard events as key events: the key, the modifiers held and the
// character typed, which SDL reports as a text input just after the key-down.
// Focus lost, and the keyboard grabbed away by the window manager, end a chord.
class SdlKeyEvents {
public:
    // Starts a batch of events: a text input pairs only with a key-down of its own batch.
    void newBatch() { pairing_ = false; }
    // Appends what the event says of the keyboard; false when it says nothing of it.
    bool take(const SDL_Event& event, KeyEvents& events);

private:
    // Gives the key-down the character its text input typed.
    void typedBy(KeyEvent& down, char32_t character) const;

    bool pairing_ = false;  // the last event appended is a key-down whose text may follow
    std::int32_t pairedSym_ = 0;   // that key-down's SDL key code: its own character, where it has one
    std::uint16_t pairedMod_ = 0;  // and the modifiers SDL gave it
};

// Whether the event is Alt+Enter pressed, which toggles full screen.
bool togglesFullScreen(const SDL_Event& event);

// Has SDL queue the events the keys need and drop the mouse's.
void listenToKeyboard();
