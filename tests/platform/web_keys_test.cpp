/*
 * Sends browser key-down events one at a time through browserKeyAction and checks both halves of
 * its answer together: the text to queue and whether the browser keeps the key. Events in the
 * first table yield a text and must be kept from the browser; those in the second yield none and
 * must be left to it. Texts are compared through shown(), as byte values.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/web_keys.h"
#include "screen/key_queue.h"

namespace {
struct Case {
    // The flags after the key's name stand in the order Ctrl, Shift, Alt, Meta; those left out
    // count as not pressed.
    BrowserKeyDown event;
    std::string text;
};

std::string shown(const std::string& text) {
    std::string out;
    // Plain char may be signed, so the cast keeps bytes from 0x80 up from printing as negative
    // numbers; the text "\x1a" gives "26 ".
    for (const char c : text) out += std::to_string(static_cast<unsigned char>(c)) + " ";
    return out;
}
}  // namespace

TEST(BrowserKeys, KeysWithATextQueueTheDesktopKeyTextsAndKeepThemFromTheBrowser) {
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
        {{"ArrowUp", true}, keys::up},
        {{"F1"}, keys::function(1)},
        {{"F10"}, keys::function(10)},
        {{"F11"}, keys::function(11)},
        {{"F12"}, keys::function(12)},
        {{"F1", false, true}, keys::extended(84)},
        {{"F12", false, true}, keys::extended(136)},
        {{"F1", true}, keys::extended(94)},
        {{"F11", true}, keys::extended(137)},
    };
    for (const Case& c : cases) {
        const BrowserKeyAction action = browserKeyAction(c.event);
        EXPECT_EQ(shown(c.text), shown(action.text)) << c.event.key;
        EXPECT_FALSE(action.browserKeepsKey) << c.event.key;
    }
}

// Some of these differ from the first table by a modifier alone: Pause without Ctrl queues
// nothing, and "x" with Alt alone queues nothing, while "@" with Ctrl and Alt together is typed as
// text.
TEST(BrowserKeys, ModifiersShortcutsAndUnknownKeysQueueNothingAndStayTheBrowsers) {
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
        {"é"},
        {"r", false, false, false, true},
        {"ArrowLeft", false, false, true},
        {"x", false, false, true},
        {"+", true},
        {"0", true},
    };
    for (const BrowserKeyDown& event : events) {
        const BrowserKeyAction action = browserKeyAction(event);
        EXPECT_EQ("", shown(action.text)) << event.key;
        EXPECT_TRUE(action.browserKeepsKey) << event.key;
    }
}
