/*
 * Checks the presenter's key table together with the help lines, the lookup from a key text to a
 * control, and the touch buttons. The help and the buttons are compared with full lists, so a new
 * or reworded line must be changed here as well. The keys that buttons type are checked against
 * the lines of controlTable() themselves, which hold both the keys and the buttons.
 */
#include "presenter/control_table.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "screen/key_table.h"

TEST(ControlTable, HelpListsEveryLineWithWhatItsKeysDoInOneColumn) {
    const std::vector<std::string> expected = {
        "PRESENTER KEYS",
        "Space or K        pause / resume",
        "Right / Left      next / previous picture (paused)",
        "Shift+Right/Left  one second forward / back (paused)",
        "Page Down         start of the next phase",
        "Page Up           start of this (or the previous) phase",
        "Home / End        start / end of this observation",
        "1 2 3 4           speed 1/4, 1/2, 1, 2",
        "S                 save the picture as PNG",
        "H or F1           show / hide this help",
        "Esc               to the end and the final prompt",
        "] / [             turn-around: momentary speed 0.1c on / back",
        "I                 the introduction again, then back here",
        "L                 show / hide the legend of the picture",
        "D                 show / hide the spacetime diagram",
        "Alt+Enter         full screen / window",
        "At the end:       SPACE ends, ENTER asks for a speed,",
        "                  Left, Page Up, Home go back (paused),",
        "                  H, I, L, D as here; any other key repeats",
    };
    EXPECT_EQ(expected, helpLines());
}

TEST(ControlTable, EachKeyTextStandsForOneControl) {
    std::set<std::string> seen;
    // One set serves the whole table, so insert() reports a text bound twice even when the two
    // bindings are in different lines.
    for (const ControlLine& line : controlTable())
        for (const ControlKey& key : line.keys) EXPECT_TRUE(seen.insert(key.text).second) << line.keysShown;
    EXPECT_EQ(Control::NextPicture, controlForKey(keys::right));
    EXPECT_EQ(Control::ToggleHelp, controlForKey(keys::function(1)));
    EXPECT_EQ(Control::SweepOnward, controlForKey("]"));
    EXPECT_EQ(Control::SweepBack, controlForKey("["));
    // A text that the table does not bind gives no control rather than a default one.
    EXPECT_EQ(std::nullopt, controlForKey("x"));
}

TEST(ControlTable, TouchButtonsComeInTheirPlacesAndTypeAKeyOfTheirLine) {
    std::vector<std::string> spoken;
    for (const TouchButton& button : touchButtons()) spoken.emplace_back(button.spoken);
    // The buttons have an order of their own: Save stands second here, while its line in the help
    // comes after the speeds.
    const std::vector<std::string> expected = {"Pause or resume", "Save the picture", "Step back",
                                               "Step forward",    "Next phase",       "Quarter speed",
                                               "Half speed",      "Normal speed",     "Double speed",
                                               "Momentary system back", "Momentary system onward"};
    EXPECT_EQ(expected, spoken);
    // The key a button types, as the browser names it, is one its line binds (a letter or digit as itself, an arrow or page key by name).
    for (const ControlLine& line : controlTable())
        for (const TouchButton& button : line.buttons) {
            const std::string name(button.webKey);
            // The table holds key texts while a button holds the browser's name for the key, so
            // named keys are matched one by one here. A button that types another named key, such
            // as Home, needs a further case.
            const bool bound = std::any_of(line.keys.begin(), line.keys.end(), [&](const ControlKey& key) {
                return key.text == name || (name == "ArrowLeft" && key.text == keys::left) ||
                       (name == "ArrowRight" && key.text == keys::right) ||
                       (name == "PageDown" && key.text == keys::pageDown);
            });
            EXPECT_TRUE(bound) << button.spoken;
        }
}
