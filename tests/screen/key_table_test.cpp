/*
 * Checks the mapping between key events and the texts that stand for them in the key queue, in
 * both directions. keyDownFor turns a text into a key press and keyText turns an event back into a
 * text, so the first test sends texts through both and expects them unchanged. The others pin down
 * the scan codes of the function keys and list events that have no text.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "screen/key_table.h"

TEST(KeyTable, EveryKeyTextHasTheKeyDownThatQueuesIt) {
    std::vector<std::string> texts = {keys::enter, keys::ctrlEnter, keys::backspace, keys::ctrlBackspace,
                                      keys::tab, keys::shiftTab, keys::ctrlTab, keys::escape, keys::ctrlC,
                                      keys::ctrlBreak, keys::home, keys::ctrlHome, keys::up, keys::ctrlUp,
                                      keys::pageUp, keys::ctrlPageUp, keys::left, keys::ctrlLeft, keys::right,
                                      keys::ctrlRight, keys::end, keys::ctrlEnd, keys::down, keys::ctrlDown,
                                      keys::pageDown, keys::ctrlPageDown, keys::insert, keys::ctrlInsert, keys::del,
                                      keys::ctrlDelete, "\x1a", " ", "~", "0", "Z", "\xc3\xa9", "\xe2\x82\xac"};
    for (int n = 1; n <= 12; ++n) {
        texts.push_back(keys::function(n));
        texts.push_back(keys::shiftFunction(n));
        texts.push_back(keys::ctrlFunction(n));
    }
    for (const std::string& text : texts) {
        const std::optional<KeyEvent> key = keyDownFor(text);
        ASSERT_TRUE(key.has_value()) << "no key for a text of length " << text.size();
        // The event itself is not compared; a wrong key or modifier shows up here once it changes
        // the text.
        EXPECT_EQ(text, keyText(*key));
    }
    // Explicit lengths and character lists keep the null characters, at which a plain literal
    // would end. "\xc3" is a UTF-8 lead byte without the byte that must follow it.
    const std::string unknown[] = {"", "ab", std::string(1, '\0'), std::string{'\0', 'x'}, "\x7f\x01", "\xff", "\xc3"};
    for (const std::string& text : unknown)
        EXPECT_FALSE(keyDownFor(text).has_value()) << "a key for a text of length " << text.size();
}

TEST(KeyTable, FunctionKeysFollowThePcCodesWithCtrlBeforeShift) {
    struct Case {
        Key key;
        Modifiers modifiers;
        int scanCode;
    };
    // F5 with both modifiers expects the Ctrl code, 94 + 4 = 98, and not the Shift code, 84 + 4 =
    // 88.
    const Case cases[] = {
        {Key::F1, {}, 59},       {Key::F10, {}, 68},      {Key::F11, {}, 133},  {Key::F12, {}, 134},
        {Key::F1, {.shift = true}, 84}, {Key::F10, {.shift = true}, 93}, {Key::F11, {.shift = true}, 135},
        {Key::F12, {.shift = true}, 136}, {Key::F1, {.ctrl = true}, 94}, {Key::F10, {.ctrl = true}, 103},
        {Key::F11, {.ctrl = true}, 137}, {Key::F12, {.ctrl = true}, 138},
        {Key::F5, {.shift = true, .ctrl = true}, 98},
    };
    for (const Case& c : cases)
        EXPECT_EQ(keys::extended(c.scanCode), keyText({KeyEvent::Kind::Down, c.key, c.modifiers, 0}))
            << "F" << static_cast<int>(c.key) - static_cast<int>(Key::F1) + 1;
}

TEST(KeyTable, KeysWithoutATextQueueNothing) {
    // The last four events carry a character and still give no text, because of Meta, Ctrl, the
    // control character 0x7f and the release.
    const KeyEvent events[] = {
        {KeyEvent::Kind::Down, Key::Shift, {.shift = true}, 0},
        {KeyEvent::Kind::Down, Key::Pause, {}, 0},
        {KeyEvent::Kind::Down, Key::Other, {}, 0},
        {KeyEvent::Kind::Down, Key::R, {.meta = true}, 'r'},
        {KeyEvent::Kind::Down, Key::Other, {.ctrl = true}, '+'},
        {KeyEvent::Kind::Down, Key::Other, {}, 0x7f},
        {KeyEvent::Kind::Up, Key::A, {}, 'a'},
    };
    for (const KeyEvent& event : events) EXPECT_EQ("", keyText(event)) << static_cast<int>(event.key);
}
