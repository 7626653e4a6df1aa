#include "platform/sdl/sdl_keys.h"

#include <SDL.h>
// Xlib's Screen would clash with the program's own.
#define Screen X11Screen
#include <SDL_syswm.h>
#undef Screen

#include "screen/utf8.h"

namespace {

// The key SDL names, as the key table knows it. With Num Lock off the keypad
// is the cursor block; with it on, its digits come as text.
Key keyOf(const SDL_Keysym& key) {
    const bool keypadCursor = (key.mod & KMOD_NUM) == 0;
    switch (key.scancode) {
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_RETURN2:
        case SDL_SCANCODE_KP_ENTER: return Key::Enter;
        case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
        case SDL_SCANCODE_TAB: return Key::Tab;
        case SDL_SCANCODE_ESCAPE: return Key::Escape;
        case SDL_SCANCODE_PAUSE: return Key::Pause;
        case SDL_SCANCODE_HOME: return Key::Home;
        case SDL_SCANCODE_END: return Key::End;
        case SDL_SCANCODE_PAGEUP: return Key::PageUp;
        case SDL_SCANCODE_PAGEDOWN: return Key::PageDown;
        case SDL_SCANCODE_UP: return Key::Up;
        case SDL_SCANCODE_DOWN: return Key::Down;
        case SDL_SCANCODE_LEFT: return Key::Left;
        case SDL_SCANCODE_RIGHT: return Key::Right;
        case SDL_SCANCODE_INSERT: return Key::Insert;
        case SDL_SCANCODE_DELETE: return Key::Delete;
        case SDL_SCANCODE_KP_7: return keypadCursor ? Key::Home : Key::Other;
        case SDL_SCANCODE_KP_1: return keypadCursor ? Key::End : Key::Other;
        case SDL_SCANCODE_KP_9: return keypadCursor ? Key::PageUp : Key::Other;
        case SDL_SCANCODE_KP_3: return keypadCursor ? Key::PageDown : Key::Other;
        case SDL_SCANCODE_KP_8: return keypadCursor ? Key::Up : Key::Other;
        case SDL_SCANCODE_KP_2: return keypadCursor ? Key::Down : Key::Other;
        case SDL_SCANCODE_KP_4: return keypadCursor ? Key::Left : Key::Other;
        case SDL_SCANCODE_KP_6: return keypadCursor ? Key::Right : Key::Other;
        case SDL_SCANCODE_KP_0: return keypadCursor ? Key::Insert : Key::Other;
        case SDL_SCANCODE_KP_PERIOD: return keypadCursor ? Key::Delete : Key::Other;
        case SDL_SCANCODE_LSHIFT:
        case SDL_SCANCODE_RSHIFT: return Key::Shift;
        case SDL_SCANCODE_LCTRL:
        case SDL_SCANCODE_RCTRL: return Key::Ctrl;
        case SDL_SCANCODE_LALT:
        case SDL_SCANCODE_RALT: return Key::Alt;
        case SDL_SCANCODE_MODE: return Key::AltGraph;
        case SDL_SCANCODE_LGUI:
        case SDL_SCANCODE_RGUI: return Key::Meta;
        default: break;
    }
    if (key.scancode >= SDL_SCANCODE_F1 && key.scancode <= SDL_SCANCODE_F12)
        return functionKey(key.scancode - SDL_SCANCODE_F1 + 1);
    // Letters as the layout has them: Ctrl+C is the key marked C.
    if (key.sym >= SDLK_a && key.sym <= SDLK_z) return letterKey(static_cast<char32_t>(key.sym));
    return Key::Other;
}

Modifiers modifiersOf(Uint16 mod) {
    return {(mod & KMOD_SHIFT) != 0, (mod & KMOD_CTRL) != 0, (mod & KMOD_ALT) != 0, (mod & KMOD_MODE) != 0,
            (mod & KMOD_GUI) != 0};
}

// The window manager takes the keyboard for a shortcut of its own (openbox's
// Alt+Tab) by grabbing it. SDL does not report that as a focus loss, and the
// keys of the shortcut never reach the window, so it is read from X itself.
bool keyboardGrabbedAway(const SDL_SysWMmsg& message) {
#if defined(SDL_VIDEO_DRIVER_X11)
    if (message.subsystem == SDL_SYSWM_X11) {
        const XEvent& x = message.msg.x11.event;
        return x.type == FocusOut && x.xfocus.mode == NotifyGrab;
    }
#endif
    (void)message;
    return false;
}
}  // namespace

bool SdlKeyEvents::take(const SDL_Event& event, KeyEvents& events) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool down = event.type == SDL_KEYDOWN;
            events.push_back({down ? KeyEvent::Kind::Down : KeyEvent::Kind::Up, keyOf(event.key.keysym),
                              modifiersOf(event.key.keysym.mod), 0, event.key.repeat != 0});
            pairing_ = down;
            pairedSym_ = event.key.keysym.sym;
            pairedMod_ = event.key.keysym.mod;
            return true;
        }
        case SDL_TEXTINPUT:
            // The character a key-down typed follows it as text input; text of its own
            // (from an input method) is one key-down per character.
            for (char32_t c : decodeUtf8(event.text.text)) {
                if (pairing_ && !events.empty())
                    typedBy(events.back(), c);
                else
                    events.push_back({KeyEvent::Kind::Down, Key::Other, {}, c});
                pairing_ = false;
            }
            return true;
        case SDL_WINDOWEVENT:
            if (event.window.event != SDL_WINDOWEVENT_FOCUS_LOST) return false;
            events.push_back({KeyEvent::Kind::FocusLost, Key::Other, {}, 0});
            pairing_ = false;
            return true;
        case SDL_SYSWMEVENT:
            if (!event.syswm.msg || !keyboardGrabbedAway(*event.syswm.msg)) return false;
            events.push_back({KeyEvent::Kind::FocusLost, Key::Other, {}, 0});
            pairing_ = false;
            return true;
        default: return false;
    }
}

void SdlKeyEvents::typedBy(KeyEvent& down, char32_t character) const {
    down.character = character;
    // SDL reports AltGr as the right Alt key. A character other than the key's
    // own, typed with it, is AltGr at work (@ on a German Q), not an Alt chord.
    const auto own = static_cast<char32_t>(pairedSym_);
    const bool rightAltOnly = (pairedMod_ & KMOD_RALT) != 0 && (pairedMod_ & KMOD_LALT) == 0;
    if (rightAltOnly && character != own &&
        !(own >= 'a' && own <= 'z' && character == own - 'a' + 'A')) {
        down.modifiers.alt = false;
        down.modifiers.altGraph = true;
    }
}

bool togglesFullScreen(const SDL_Event& event) {
    return event.type == SDL_KEYDOWN && event.key.keysym.scancode == SDL_SCANCODE_RETURN &&
           (event.key.keysym.mod & KMOD_ALT) != 0 && !event.key.repeat;
}

void listenToKeyboard() {
    // Nothing reads the mouse; its events would only wake the waits. Key
    // releases end a tap of Alt, and the window system's own events show
    // when it takes the keyboard for a shortcut.
    for (Uint32 type : {SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP, SDL_MOUSEWHEEL})
        SDL_EventState(type, SDL_IGNORE);
    SDL_EventState(SDL_KEYUP, SDL_ENABLE);
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    SDL_StartTextInput();
}
