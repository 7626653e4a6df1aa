/*
 * Builds key events as a browser reports them, converts them with browserKeyEvent and checks the
 * text that KeyPresses queues. The first two tests also check browserKeepsKey from both sides: the
 * keys that queue text are kept from the browser, and those that queue nothing are left to it. The
 * last test plays whole presses from the shared list, with the modifiers going down and up around
 * the key.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/web/web_keys.h"
#include "screen/key_press.h"
#include "screen/key_table.h"
#include "support/key_list.h"

namespace {
struct Case {
    // The tables fill in the key, then Ctrl, Shift, Alt and Meta in that order: {"F10", true,
    // true} is Ctrl+Shift+F10.
    BrowserKeyDown event;
    std::string text;
};

// Writes each byte as a decimal number, so control characters can be read in a failure: "\x1a"
// becomes "26 ". Without the cast, bytes from 0x80 up would come out negative where char is
// signed.
std::string shown(const std::string& text) {
    std::string out;
    for (const char c : text) out += std::to_string(static_cast<unsigned char>(c)) + " ";
    return out;
}

// What one key-down queues when it is the first event the program sees.
std::string queued(const BrowserKeyDown& event) { return KeyPresses{}.take(browserKeyEvent(event)).text; }
}  // namespace

TEST(BrowserKeys, KeysWithATextQueueTheDesktopKeyTextsAndKeepThemFromTheBrowser) {
    // Ctrl with a letter gives the letter's place in the alphabet, whichever case is reported: "A"
    // gives 1, "z" gives 26. Ctrl and Alt together with "@" or "€" is how AltGr can arrive, so
    // there the character itself is queued.
    const std::vector<Case> cases = {
        {{"a"}, "a"},
        {{"Q", false, true}, "Q"},
        {{" "}, " "},
        {{"."}, "."},
        {{"~"}, "~"},
        {{"Enter"}, keys::enter},
        {{"Enter", true}, "\n"},
        {{"Backspace"}, keys::backspace},
        {{"Tab"}, keys::tab},
        {{"Tab", false, true}, keys::extended(15)},
        {{"Escape"}, keys::escape},
        {{"c", true}, keys::ctrlC},
        {{"A", true, true}, "\x01"},
        {{"z", true}, "\x1a"},
        {{"Cancel", true}, keys::ctrlBreak},
        {{"Pause", true}, keys::ctrlBreak},
        {{"@", true, false, true}, "@"},
        {{"Home"}, keys::home},
        {{"ArrowUp"}, keys::up},
        {{"PageUp"}, keys::pageUp},
        {{"ArrowLeft"}, keys::left},
        {{"ArrowRight"}, keys::right},
        {{"End"}, keys::end},
        {{"ArrowDown"}, keys::down},
        {{"PageDown"}, keys::pageDown},
        {{"Insert"}, keys::insert},
        {{"Delete"}, keys::del},
        {{"ArrowLeft", true}, keys::ctrlLeft},
        {{"ArrowRight", true}, keys::ctrlRight},
        {{"End", true}, keys::ctrlEnd},
        {{"Home", true}, keys::ctrlHome},
        {{"ArrowUp", true}, keys::ctrlUp},
        {{"ArrowDown", true}, keys::ctrlDown},
        {{"Delete", true}, keys::ctrlDelete},
        {{"Tab", true}, keys::ctrlTab},
        {{"Backspace", true}, keys::ctrlBackspace},
        {{"é"}, "\xc3\xa9"},
        {{"€", true, false, true}, "\xe2\x82\xac"},
        {{"😀"}, "\xf0\x9f\x98\x80"},
        {{"F1"}, keys::function(1)},
        {{"F10"}, keys::function(10)},
        {{"F11"}, keys::function(11)},
        {{"F12"}, keys::function(12)},
        {{"F1", false, true}, keys::extended(84)},
        {{"F12", false, true}, keys::extended(136)},
        {{"F1", true}, keys::extended(94)},
        {{"F10", false, true}, keys::extended(93)},
        {{"F10", true, true}, keys::extended(103)},
        {{"F11", true}, keys::extended(137)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shown(c.text), shown(queued(c.event))) << c.event.key;
        EXPECT_FALSE(browserKeepsKey(browserKeyEvent(c.event))) << c.event.key;
    }
}

TEST(BrowserKeys, ModifiersShortcutsAndUnknownKeysQueueNothingAndStayTheBrowsers) {
    // Pause is here without Ctrl; with Ctrl it is in the table above and queues a break. Ctrl with
    // "+" or "0" is the browser's zoom, and Alt with the left arrow commonly goes back a page.
    const std::vector<BrowserKeyDown> events = {
        {"Shift", false, true},
        {"Control", true},
        {"Alt", false, false, true},
        {"Meta", false, false, false, true},
        {"CapsLock"},
        {"Pause"},
        {"Unidentified"},
        {"F13"},
        {"Fn"},
        {"Dead"},
        {"r", false, false, false, true},
        {"ArrowLeft", false, false, true},
        {"x", false, false, true},
        {"+", true},
        {"0", true},
    };
    for (const BrowserKeyDown& event : events) {
        EXPECT_EQ("", shown(queued(event))) << event.key;
        EXPECT_TRUE(browserKeepsKey(browserKeyEvent(event))) << event.key;
    }
}

namespace {
// The browser's events for one press: modifiers down, the key down and up, modifiers up.
std::vector<KeyEvent> browserEventsOf(const key_list::Press& press) {
    // A browser reports the space bar as the character it types, not by a name.
    const std::string key = press.key == "Space" ? " " : press.key;
    // A letter typed with Shift is its capital, as the browser reports it.
    const std::string typed = key.size() == 1 && press.shift && key[0] >= 'a' && key[0] <= 'z'
                                  ? std::string(1, static_cast<char>(key[0] - 'a' + 'A'))
                                  : key;
    std::vector<std::pair<const char*, bool>> held;
    if (press.shift) held.emplace_back("Shift", true);
    if (press.ctrl) held.emplace_back("Control", true);
    if (press.alt) held.emplace_back("Alt", true);
    BrowserKeyDown state{};
    std::vector<KeyEvent> events;
    for (const auto& [name, on] : held) {
        // The names are plain C strings, and comparing those with == would compare addresses,
        // hence the string_view.
        if (std::string_view(name) == "Shift") state.shift = on;
        if (std::string_view(name) == "Control") state.ctrl = on;
        if (std::string_view(name) == "Alt") state.alt = on;
        state.key = name;
        // The flag is set before the event is built, so a modifier's own key-down already reports
        // it as held.
        events.push_back(browserKeyEvent(state));
    }
    state.key = typed;
    events.push_back(browserKeyEvent(state));
    events.push_back(browserKeyEvent(state, KeyEvent::Kind::Up));
    // The modifiers come up in reverse order, so with Shift and Ctrl held, Control is released
    // while Shift still counts as down.
    for (auto it = held.rbegin(); it != held.rend(); ++it) {
        state.key = it->first;
        events.push_back(browserKeyEvent(state, KeyEvent::Kind::Up));
        if (std::string_view(it->first) == "Shift") state.shift = false;
        if (std::string_view(it->first) == "Control") state.ctrl = false;
        if (std::string_view(it->first) == "Alt") state.alt = false;
    }
    return events;
}
}  // namespace

TEST(BrowserKeys, TheSharedKeyListQueuesItsEntries) {
    // Kept for the whole list, unlike the new object queued makes for each key, so state left by
    // one press would show in the next.
    KeyPresses presses;
    for (const key_list::Press& press : key_list::load(key_list::dataFile())) {
        std::string queued;
        // Adds up the text of every event, releases and modifiers included, so anything queued
        // beside the key itself makes the comparison fail.
        for (const KeyEvent& event : browserEventsOf(press)) queued += presses.take(event).text;
        EXPECT_EQ(key_list::hexBytes(press.queued), key_list::hexBytes(queued))
            << press.key << (press.shift ? " shift" : "") << (press.ctrl ? " ctrl" : "") << (press.alt ? " alt" : "");
    }
}
