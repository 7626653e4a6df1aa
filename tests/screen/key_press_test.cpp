/*
 * Checks which keyboard events count as a key press and what text they queue. Each case feeds a
 * sequence of events to one KeyPresses object and compares the signal and text returned for every
 * event. The object has to remember earlier events, because an Alt release counts only if Alt went
 * down here and neither another key nor a loss of focus came between.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen/key_press.h"
#include "screen/key_table.h"

namespace {
using Kind = KeyEvent::Kind;

KeyEvent down(Key key, Modifiers modifiers = {}, char32_t character = 0) { return {Kind::Down, key, modifiers, character}; }
KeyEvent up(Key key, Modifiers modifiers = {}) { return {Kind::Up, key, modifiers, 0}; }
const KeyEvent focusLost{Kind::FocusLost, Key::Other, {}, 0};
// Used for events while Alt is held, including its own key-down; its release comes without the
// modifier.
const Modifiers alt{.alt = true};

struct SignalCase {
    const char* what;
    std::vector<KeyEvent> events;
    // Per event: whether it raised the key-press signal, and what it queued.
    std::vector<bool> signals;
    std::vector<std::string> texts;
};
}  // namespace

TEST(KeyPresses, AltChordsAreNoKeyPressAndAltAloneCountsAtItsRelease) {
    // A character does not by itself make a key press: Alt with 'x' gives nothing, while Ctrl+Alt
    // with '@' queues "@". Repeated Alt key-downs do not spoil a tap, so three of them and a
    // release still raise one signal, at the release.
    const std::vector<SignalCase> cases = {
        {"Alt+Enter", {down(Key::Alt, alt), down(Key::Enter, alt), up(Key::Enter, alt), up(Key::Alt)},
         {false, false, false, false}, {"", "", "", ""}},
        {"Alt+Tab", {down(Key::Alt, alt), down(Key::Tab, alt), up(Key::Alt)}, {false, false, false}, {"", "", ""}},
        {"Alt+F4", {down(Key::Alt, alt), down(Key::F4, alt)}, {false, false}, {"", ""}},
        {"Alt+x, the letter typed", {down(Key::Alt, alt), down(Key::X, alt, 'x'), up(Key::Alt)},
         {false, false, false}, {"", "", ""}},
        {"Alt tapped", {down(Key::Alt, alt), up(Key::Alt)}, {false, true}, {"", ""}},
        {"Alt held long enough to repeat, then released",
         {down(Key::Alt, alt), down(Key::Alt, alt), down(Key::Alt, alt), up(Key::Alt)},
         {false, false, false, true}, {"", "", "", ""}},
        {"the window manager grabbed the keyboard for Alt+Tab: Alt down and up, no Tab",
         {down(Key::Alt, alt), focusLost, up(Key::Alt)}, {false, false, false}, {"", "", ""}},
        {"a tap after a chord counts again",
         {down(Key::Alt, alt), down(Key::Tab, alt), up(Key::Alt), down(Key::Alt, alt), up(Key::Alt)},
         {false, false, false, false, true}, {"", "", "", "", ""}},
        {"Alt released without its key-down in this window", {up(Key::Alt)}, {false}, {""}},
        {"Shift and Ctrl alone raise it at key-down, not at release",
         {down(Key::Shift, {.shift = true}), up(Key::Shift), down(Key::Ctrl, {.ctrl = true}), up(Key::Ctrl)},
         {true, false, true, false}, {"", "", "", ""}},
        {"AltGr typing a character", {down(Key::AltGraph, {.altGraph = true}), down(Key::Q, {.altGraph = true}, '@')},
         {true, true}, {"", "@"}},
        {"Ctrl+Alt with a character is AltGr on some systems", {down(Key::Q, {.ctrl = true, .alt = true}, '@')},
         {true}, {"@"}},
        {"Ctrl+Alt without a character is a chord", {down(Key::Delete, {.ctrl = true, .alt = true})}, {false}, {""}},
        {"keys after Alt is released are keys again", {down(Key::Alt, alt), up(Key::Alt), down(Key::Enter)},
         {false, true, true}, {"", "", keys::enter}},
    };
    for (const SignalCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The loop indexes all three lists by event, so a shorter list would be read past its end.
        ASSERT_EQ(c.events.size(), c.signals.size());
        ASSERT_EQ(c.events.size(), c.texts.size());
        // A new object per case keeps a held Alt from leaking into the next one, as in the Alt+F4
        // case, which ends without a release.
        KeyPresses presses;
        for (std::size_t i = 0; i < c.events.size(); ++i) {
            const KeyPress press = presses.take(c.events[i]);
            EXPECT_EQ(c.signals[i], press.signal) << "event " << i;
            EXPECT_EQ(c.texts[i], press.text) << "event " << i;
        }
    }
}
