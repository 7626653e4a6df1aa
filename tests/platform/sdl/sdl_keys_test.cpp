/*
 * Feeds hand-made SDL events to SdlKeyEvents, which turns them into KeyEvents, and those to
 * KeyPresses, which gives the text to queue or a signal. A character reaches SDL's queue as a text
 * event after its key-down, so the helpers keep that order and the tests depend on it. KeyPresses
 * carries state from one event to the next, as an Alt tap shows: only the release signals, and
 * only if nothing came between. Tests that share one pair of objects over several presses
 * therefore also check that nothing is left over.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/sdl/sdl_keys.h"
#include "screen/key_press.h"
#include "support/key_list.h"

namespace {
// The desktop's scan code of a key the browser names, for the keys of the list.
SDL_Scancode scancodeOf(const std::string& key) {
    // "+" has the scan code of the equals key, where a US layout types it with Shift.
    static const std::map<std::string, SDL_Scancode> named = {
        {"Enter", SDL_SCANCODE_RETURN},     {"Tab", SDL_SCANCODE_TAB},           {"Backspace", SDL_SCANCODE_BACKSPACE},
        {"Escape", SDL_SCANCODE_ESCAPE},    {"Home", SDL_SCANCODE_HOME},         {"End", SDL_SCANCODE_END},
        {"PageUp", SDL_SCANCODE_PAGEUP},    {"PageDown", SDL_SCANCODE_PAGEDOWN}, {"ArrowUp", SDL_SCANCODE_UP},
        {"ArrowDown", SDL_SCANCODE_DOWN},   {"ArrowLeft", SDL_SCANCODE_LEFT},    {"ArrowRight", SDL_SCANCODE_RIGHT},
        {"Insert", SDL_SCANCODE_INSERT},    {"Delete", SDL_SCANCODE_DELETE},     {"Pause", SDL_SCANCODE_PAUSE},
        {"Shift", SDL_SCANCODE_LSHIFT},     {"Control", SDL_SCANCODE_LCTRL},     {"Alt", SDL_SCANCODE_LALT},
        {"Space", SDL_SCANCODE_SPACE},      {"5", SDL_SCANCODE_5},               {".", SDL_SCANCODE_PERIOD},
        {"+", SDL_SCANCODE_EQUALS},
    };
    if (const auto it = named.find(key); it != named.end()) return it->second;
    // SDL numbers F1 to F12 in a row, so "F10" gives F1 + 10 - 1. The size check keeps a lone "F"
    // away from stoi, which throws when it finds no number.
    if (key.size() >= 2 && key[0] == 'F') return static_cast<SDL_Scancode>(SDL_SCANCODE_F1 + std::stoi(key.substr(1)) - 1);
    // The letters' scan codes are in a row too: "c" gives SDL_SCANCODE_A + 2.
    if (key.size() == 1 && key[0] >= 'a' && key[0] <= 'z') return static_cast<SDL_Scancode>(SDL_SCANCODE_A + key[0] - 'a');
    return SDL_SCANCODE_UNKNOWN;  // a character of another layout, as an input method or remapped key types it
}

// Tells keys known by a name, such as "Enter" or "F1", from keys that type a character. A
// character like "é" also takes more than one byte in UTF-8, but its first byte is 0x80 or above.
// Space has a name and still types.
bool isNamed(const std::string& key) { return key.size() > 1 && key != "Space" && static_cast<unsigned char>(key[0]) < 0x80; }

// The event starts out zeroed, so it is no repeat unless the caller sets that afterwards.
SDL_Event keyEvent(bool down, SDL_Scancode scancode, SDL_Keycode sym, Uint16 mod) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = scancode;
    event.key.keysym.sym = sym;
    event.key.keysym.mod = mod;
    return event;
}

SDL_Event textEvent(const std::string& text) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    // The event holds its text in a fixed array; SDL_strlcpy cuts what does not fit and still ends
    // it with a zero byte.
    SDL_strlcpy(event.text.text, text.c_str(), sizeof event.text.text);
    return event;
}

// SDL's events for one press as X11 delivers them: modifiers down, the key down
// followed by the text it typed (none for Ctrl+letter, whose control character
// SDL drops), the key up, modifiers up.
std::vector<SDL_Event> sdlEventsOf(const key_list::Press& press) {
    struct Held {
        SDL_Scancode scancode;
        SDL_Keycode sym;
        Uint16 mod;
    };
    std::vector<Held> held;
    if (press.shift) held.push_back({SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT});
    if (press.ctrl) held.push_back({SDL_SCANCODE_LCTRL, SDLK_LCTRL, KMOD_LCTRL});
    if (press.alt) held.push_back({SDL_SCANCODE_LALT, SDLK_LALT, KMOD_LALT});
    std::vector<SDL_Event> events;
    Uint16 mod = 0;
    for (const Held& h : held) {
        // The modifiers add up, and each is already set in its own key-down: for Ctrl+Shift the
        // first event carries Shift alone, the second both.
        mod = static_cast<Uint16>(mod | h.mod);
        events.push_back(keyEvent(true, h.scancode, h.sym, mod));
    }
    const SDL_Scancode scancode = scancodeOf(press.key);
    const bool letter = press.key.size() == 1 && press.key[0] >= 'a' && press.key[0] <= 'z';
    // A key's SDL code is its unshifted character, where it has one.
    const bool ascii = press.key.size() == 1 && static_cast<unsigned char>(press.key[0]) < 0x80;
    // Testing for ASCII first keeps the bytes of a UTF-8 character, negative where char is signed,
    // from becoming a key code.
    const SDL_Keycode sym = press.key == "Space" ? SDL_Keycode{SDLK_SPACE} : ascii ? SDL_Keycode{press.key[0]} : SDL_Keycode{SDLK_UNKNOWN};
    events.push_back(keyEvent(true, scancode, sym, mod));
    // Ctrl holds back the text of letters only, and Alt holds back none: Alt+x still brings the
    // text "x" here.
    if (!isNamed(press.key) && !(press.ctrl && letter)) {
        std::string typed = press.key == "Space" ? " " : press.key;
        // Only letters change with Shift; other characters are typed just as the list gives them.
        if (letter && press.shift) typed[0] = static_cast<char>(typed[0] - 'a' + 'A');
        events.push_back(textEvent(typed));
    }
    events.push_back(keyEvent(false, scancode, sym, mod));
    // Released in reverse order, each bit cleared before its key-up is made, so the last event
    // carries no modifier.
    for (auto it = held.rbegin(); it != held.rend(); ++it) {
        mod = static_cast<Uint16>(mod & ~it->mod);
        events.push_back(keyEvent(false, it->scancode, it->sym, mod));
    }
    return events;
}

// Takes all SDL events before it reads the first KeyEvent, because a key's character comes only
// with the text event after its key-down. The two objects belong to the caller, who decides
// whether state carries over to the next press.
std::string queuedBy(SdlKeyEvents& front, KeyPresses& presses, const std::vector<SDL_Event>& sdlEvents) {
    KeyEvents events;
    front.newBatch();
    for (const SDL_Event& event : sdlEvents) front.take(event, events);
    std::string queued;
    for (const KeyEvent& event : events) queued += presses.take(event).text;
    return queued;
}
}  // namespace

TEST(SdlKeys, TheSharedKeyListQueuesItsEntries) {
    // One pair of objects serves the whole list, so a modifier still counted as held after one
    // press would spoil the next entry.
    SdlKeyEvents front;
    KeyPresses presses;
    for (const key_list::Press& press : key_list::load(key_list::dataFile())) {
        EXPECT_EQ(key_list::hexBytes(press.queued), key_list::hexBytes(queuedBy(front, presses, sdlEventsOf(press))))
            << press.key << (press.shift ? " shift" : "") << (press.ctrl ? " ctrl" : "") << (press.alt ? " alt" : "");
    }
}

TEST(SdlKeys, KeyboardGrabbedAwayOrFocusLostEndsAnAltTap) {
    SdlKeyEvents front;
    SDL_Event focusLost{};
    focusLost.type = SDL_WINDOWEVENT;
    focusLost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    const std::vector<SDL_Event> altTap = {keyEvent(true, SDL_SCANCODE_LALT, SDLK_LALT, KMOD_LALT),
                                           keyEvent(false, SDL_SCANCODE_LALT, SDLK_LALT, 0)};
    std::vector<SDL_Event> interrupted = altTap;
    // Puts the loss of focus between Alt down and Alt up, in the middle of the tap.
    interrupted.insert(interrupted.begin() + 1, focusLost);

    KeyEvents events;
    for (const SDL_Event& event : interrupted) front.take(event, events);
    ASSERT_EQ(3u, events.size());
    EXPECT_EQ(KeyEvent::Kind::FocusLost, events[1].kind);
    KeyPresses presses;
    bool signalled = false;
    for (const KeyEvent& event : events) signalled = signalled || presses.take(event).signal;
    EXPECT_FALSE(signalled);

    // The same objects go on: the broken tap must not keep a whole one from signalling afterwards,
    // and the signal belongs to the release, not the press.
    events.clear();
    for (const SDL_Event& event : altTap) front.take(event, events);
    ASSERT_EQ(2u, events.size());
    EXPECT_FALSE(presses.take(events[0]).signal);
    EXPECT_TRUE(presses.take(events[1]).signal);
}

TEST(SdlKeys, TextOfAnInputMethodIsOneKeyPerCharacter) {
    SdlKeyEvents front;
    KeyPresses presses;
    // No key-down comes before this text. Its last three bytes are a single UTF-8 character, so
    // the six bytes are four keys.
    EXPECT_EQ(key_list::hexBytes("0.5\xe6\x97\xa5"), key_list::hexBytes(queuedBy(front, presses, {textEvent("0.5\xe6\x97\xa5")})));
    // Text that follows a key-down belongs to it, even when it brings two characters.
    EXPECT_EQ(key_list::hexBytes("ab"),
              key_list::hexBytes(queuedBy(front, presses,
                                          {keyEvent(true, SDL_SCANCODE_A, SDLK_a, 0), textEvent("ab"),
                                           keyEvent(false, SDL_SCANCODE_A, SDLK_a, 0)})));
}

TEST(SdlKeys, AltGrReportedAsRightAltTypesItsCharacterWhileAltChordsStayChords) {
    struct Case {
        const char* what;
        SDL_Scancode alt;
        SDL_Keycode altSym;
        Uint16 altMod;
        SDL_Scancode key;
        SDL_Keycode sym;
        const char* text;
        std::string queued;
    };
    // Right Alt alone does not settle it. On Q it brings "@", which is not the key's own letter,
    // and the character is queued; on X it brings the plain "x", and the press stays a chord that
    // queues nothing.
    const Case cases[] = {
        {"AltGr+Q on a German layout", SDL_SCANCODE_RALT, SDLK_RALT, KMOD_RALT, SDL_SCANCODE_Q, SDLK_q, "@", "@"},
        {"right Alt+x on a US layout", SDL_SCANCODE_RALT, SDLK_RALT, KMOD_RALT, SDL_SCANCODE_X, SDLK_x, "x", ""},
        {"left Alt+x", SDL_SCANCODE_LALT, SDLK_LALT, KMOD_LALT, SDL_SCANCODE_X, SDLK_x, "x", ""},
        {"left Alt+Shift+x", SDL_SCANCODE_LALT, SDLK_LALT, KMOD_LALT | KMOD_LSHIFT, SDL_SCANCODE_X, SDLK_x, "X", ""},
    };
    for (const Case& c : cases) {
        // New objects for each case, so that no Alt from the case before counts as held.
        SdlKeyEvents front;
        KeyPresses presses;
        const std::string queued =
            queuedBy(front, presses,
                     {keyEvent(true, c.alt, c.altSym, c.altMod), keyEvent(true, c.key, c.sym, c.altMod), textEvent(c.text),
                      keyEvent(false, c.key, c.sym, c.altMod), keyEvent(false, c.alt, c.altSym, 0)});
        EXPECT_EQ(key_list::hexBytes(c.queued), key_list::hexBytes(queued)) << c.what;
    }
}

TEST(SdlKeys, AKeyRepeatedAsItIsHeldIsMarkedAsARepeatWithTheCharacterItTypes) {
    SdlKeyEvents front;
    SDL_Event repeated = keyEvent(true, SDL_SCANCODE_S, SDLK_s, KMOD_NONE);
    repeated.key.repeat = 1;
    KeyEvents events;
    for (const SDL_Event& event : {keyEvent(true, SDL_SCANCODE_S, SDLK_s, KMOD_NONE), textEvent("s"), repeated,
                                   textEvent("s"), keyEvent(false, SDL_SCANCODE_S, SDLK_s, KMOD_NONE)})
        front.take(event, events);
    // Five SDL events give three key events, because each text event is joined to the key-down
    // before it.
    ASSERT_EQ(3u, events.size());
    EXPECT_FALSE(events[0].repeat);
    EXPECT_TRUE(events[1].repeat);
    EXPECT_EQ(U's', events[1].character);
    EXPECT_EQ(KeyEvent::Kind::Up, events[2].kind);
    EXPECT_FALSE(events[2].repeat);
}
