/*
 * Tests the line editor by itself, with no screen or clock. Keys go in as texts, one per call to
 * apply, which reports an outcome, and the tests then compare the line, the edit position and the
 * insert mode. Most cases are table rows: keySequence splits them into single keys and expectEdits
 * replays them on a fresh editor. The last test feeds in random keys and checks after each step
 * that the line stays within its limits.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <random>
#include <string>
#include <vector>

#include "screen/key_table.h"
#include "screen/line_editor.h"

namespace {
using Outcome = LineEditor::Outcome;

// Extended keys (starting with character 0) stay whole; any other text is typed character by character.
std::vector<std::string> keySequence(std::initializer_list<std::string> parts) {
    std::vector<std::string> sequence;
    for (const std::string& part : parts) {
        // An empty part adds no key, so the empty key text cannot be tested through this helper.
        // Keys such as Enter are a single character and come through the splitting unchanged.
        if (!part.empty() && part[0] == '\0') {
            sequence.push_back(part);
        } else {
            for (char c : part) sequence.emplace_back(1, c);
        }
    }
    return sequence;
}

// One table row: the keys to apply and the state expected after the last of them. The defaults fit
// rows that end with an accepted edit in overwrite mode, so others spell out the last two fields.
struct EditCase {
    const char* what;
    std::vector<std::string> keys;
    std::string text;
    // Counted from 0 and at most the length of the text, where the next character would be
    // appended.
    std::size_t position;
    Outcome lastOutcome = Outcome::Edited;
    bool insertMode = false;
};

void expectEdits(const std::vector<EditCase>& cases) {
    for (const EditCase& c : cases) {
        LineEditor editor;
        Outcome outcome = Outcome::Edited;
        // Just the last outcome survives the loop, so a refusal earlier in the row shows up
        // through the text or the position alone.
        for (const std::string& key : c.keys) outcome = editor.apply(key);
        EXPECT_EQ(editor.text(), c.text) << c.what;
        EXPECT_EQ(editor.editPosition(), c.position) << c.what;
        EXPECT_EQ(outcome, c.lastOutcome) << c.what;
        EXPECT_EQ(editor.insertMode(), c.insertMode) << c.what;
    }
}

// A line at its limit of 255 characters, where an append or an insert must be refused.
const std::string full(LineEditor::maxLength, 'x');
}  // namespace

TEST(LineEditor, StartsEmptyAtTheStartInOverwriteMode) {
    const LineEditor editor;
    EXPECT_EQ(editor.text(), "");
    EXPECT_EQ(editor.editPosition(), 0u);
    EXPECT_FALSE(editor.insertMode());
}

TEST(LineEditor, WritesPrintableCharactersByMode) {
    // Overwriting turns into appending at the end of the line: in "ab" from position 0, X and Y
    // replace the two letters and Z is added, which gives "XYZ" and position 3.
    expectEdits({
        {"typing appends", keySequence({"0.5"}), "0.5", 3},
        {"every printable character is taken", keySequence({" ~!Az"}), " ~!Az", 5},
        {"overwrite replaces", keySequence({"abc", keys::home, "X"}), "Xbc", 1},
        {"overwrite past the end appends", keySequence({"ab", keys::home, "XYZ"}), "XYZ", 3},
        {"insert inserts", keySequence({"abc", keys::home, keys::insert, "X"}), "Xabc", 1, Outcome::Edited, true},
        {"insert twice is overwrite again", keySequence({"abc", keys::home, keys::insert, keys::insert, "X"}), "Xbc",
         1},
        {"insert in the middle", keySequence({"ac", keys::left, keys::insert, "b"}), "abc", 2, Outcome::Edited,
         true},
    });
}

TEST(LineEditor, DeletesWithBackspaceDelAndCtrlEnd) {
    // Backspace at position 0 deletes the character under the cursor, as Del does. Keys that find
    // nothing to delete still report Edited, not Refused, so they do not count as errors.
    expectEdits({
        {"backspace deletes left", keySequence({"abc", keys::left, keys::backspace}), "ac", 1},
        {"backspace at the end", keySequence({"abc", keys::backspace}), "ab", 2},
        {"backspace at start deletes under", keySequence({"abc", keys::home, keys::backspace}), "bc", 0},
        {"backspace on an empty line", keySequence({keys::backspace}), "", 0},
        {"del deletes under", keySequence({"abc", keys::home, keys::right, keys::del}), "ac", 1},
        {"del at the end", keySequence({"abc", keys::del}), "abc", 3},
        {"ctrl+end cuts the rest", keySequence({"abcdef", keys::home, keys::right, keys::right, keys::ctrlEnd}),
         "ab", 2},
        {"ctrl+end at the end", keySequence({"abc", keys::ctrlEnd}), "abc", 3},
        {"esc erases all", keySequence({"abc", keys::left, keys::escape}), "", 0},
        {"esc keeps the mode", keySequence({"abc", keys::insert, keys::escape}), "", 0, Outcome::Edited, true},
    });
}

TEST(LineEditor, MovesByCharacterAndToTheEnds) {
    // A move that is stopped at either end of the line leaves the position alone and still reports
    // Edited.
    expectEdits({
        {"left", keySequence({"abc", keys::left}), "abc", 2},
        {"left stops at the start", keySequence({"ab", keys::left, keys::left, keys::left}), "ab", 0},
        {"right", keySequence({"abc", keys::home, keys::right}), "abc", 1},
        {"right stops at the end", keySequence({"ab", keys::right}), "ab", 2},
        {"home", keySequence({"abc", keys::home}), "abc", 0},
        {"end", keySequence({"abc", keys::home, keys::end}), "abc", 3},
        {"moves on an empty line", keySequence({keys::left, keys::right, keys::home, keys::end}), "", 0},
    });
}

TEST(LineEditor, MovesByWordToTheStartOfTheNeighbouringWord) {
    // Words start at positions 0, 3 and 8, and the line ends at 9.
    const std::string line = "12 345  6";
    // Ctrl+Left goes to the nearest word start left of the position: from 5, inside "345", it
    // reaches 3. Ctrl+Right goes to the next word start, or to the end of the line when no word
    // follows, so a third press gives 9.
    expectEdits({
        {"ctrl+left from the end", keySequence({line, keys::ctrlLeft}), line, 8},
        {"ctrl+left twice", keySequence({line, keys::ctrlLeft, keys::ctrlLeft}), line, 3},
        {"ctrl+left to the first word", keySequence({line, keys::ctrlLeft, keys::ctrlLeft, keys::ctrlLeft}), line, 0},
        {"ctrl+left at the start", keySequence({line, keys::home, keys::ctrlLeft}), line, 0},
        {"ctrl+left inside a word",
         keySequence({line, keys::ctrlLeft, keys::left, keys::left, keys::left, keys::ctrlLeft}), line, 3},
        {"ctrl+right from the start", keySequence({line, keys::home, keys::ctrlRight}), line, 3},
        {"ctrl+right twice", keySequence({line, keys::home, keys::ctrlRight, keys::ctrlRight}), line, 8},
        {"ctrl+right past the last word", keySequence({line, keys::home, keys::ctrlRight, keys::ctrlRight,
                                                       keys::ctrlRight}),
         line, 9},
        {"ctrl+right from blanks", keySequence({line, keys::left, keys::left, keys::ctrlRight}), line, 8},
        {"ctrl+right over leading blanks", keySequence({"  ab", keys::home, keys::ctrlRight}), "  ab", 2},
        {"ctrl+left over trailing blanks", keySequence({"ab  ", keys::ctrlLeft}), "ab  ", 0},
    });
}

TEST(LineEditor, TabWritesSpacesUpToTheNextMultipleOfEight) {
    // From position p, Tab writes 8 - p % 8 spaces: five at 3, one at 7, and eight at 0 or 8. In
    // overwrite mode they replace text, so from position 1 the letters b to h vanish and "ij"
    // stays; in insert mode the rest of the line moves right.
    expectEdits({
        {"tab on an empty line", keySequence({keys::tab}), "        ", 8},
        {"tab after three", keySequence({"abc", keys::tab}), "abc     ", 8},
        {"tab at a multiple of eight", keySequence({"abcdefgh", keys::tab}), "abcdefgh        ", 16},
        {"tab at seven writes one", keySequence({"abcdefg", keys::tab, "x"}), "abcdefg x", 9},
        {"tab overwrites", keySequence({"abcdefghij", keys::home, keys::right, keys::tab}), "a       ij", 8},
        {"tab inserts", keySequence({"ab", keys::home, keys::insert, keys::tab}), "        ab", 8, Outcome::Edited,
         true},
    });
}

TEST(LineEditor, RefusesToGrowTheLineBeyond255Characters) {
    // Tab at 250 would need six spaces to reach 256, but five reach the limit. Those five are
    // written and the key counts as Edited; it is refused when not even one fits.
    const std::string almostFull(250, 'x');
    // The limit concerns growth alone: a full line can still be overwritten, by a character or a
    // Tab, while the same keys in insert mode are refused and change nothing.
    expectEdits({
        {"255 characters fit", keySequence({full}), full, 255},
        {"the 256th is refused", keySequence({full, "y"}), full, 255, Outcome::Refused},
        {"overwrite of a full line", keySequence({full, keys::home, "y"}), "y" + full.substr(1), 1},
        {"insert into a full line", keySequence({full, keys::home, keys::insert, "y"}), full, 0, Outcome::Refused,
         true},
        {"tab keeps the spaces that fit", keySequence({almostFull, keys::tab}), almostFull + "     ", 255},
        {"tab on a full line", keySequence({full, keys::tab}), full, 255, Outcome::Refused},
        {"tab overwriting a full line", keySequence({full, keys::home, keys::tab}), "        " + full.substr(8), 8},
        {"tab on a full line in insert mode", keySequence({full, keys::home, keys::insert, keys::tab}), full, 0,
         Outcome::Refused, true},
    });
}

TEST(LineEditor, EndsOnEnterAndBreaksOnCtrlCOrCtrlBreak) {
    // Finishing and breaking both leave the text and the position as they were, so the line can
    // still be read afterwards.
    expectEdits({
        {"enter", keySequence({"0.5", keys::enter}), "0.5", 3, Outcome::Finished},
        {"enter on an empty line", keySequence({keys::enter}), "", 0, Outcome::Finished},
        {"ctrl+c", keySequence({"0.5", keys::ctrlC}), "0.5", 3, Outcome::Break},
        {"ctrl+break", keySequence({"0.5", keys::ctrlBreak}), "0.5", 3, Outcome::Break},
    });
}

TEST(LineEditor, RefusesEveryOtherKeyAndLeavesTheLineAlone) {
    // Texts with a null character are built with an explicit length, as a plain literal would end
    // at it. "ab" shows that two ordinary characters are not taken as one key.
    const std::vector<std::string> others = {
        keys::up,       keys::down,       keys::pageUp,   keys::pageDown,  keys::ctrlHome,
        keys::function(1), keys::function(12), std::string(1, '\0'), std::string("\0\x01", 2),
        "\x01",         "\x7f",           "\x80",         "\xff",          "\n",
        "ab",           "",               keys::extended(255),
    };
    for (const std::string& key : others) {
        LineEditor editor;
        // Position 1 in "12" has a character on both sides, so a stray move or deletion in either
        // direction would be noticed.
        for (const std::string& typed : keySequence({"12", keys::left})) editor.apply(typed);
        EXPECT_EQ(editor.apply(key), Outcome::Refused) << "key of " << key.size() << " characters";
        EXPECT_EQ(editor.text(), "12");
        EXPECT_EQ(editor.editPosition(), 1u);
    }
}

TEST(LineEditor, KeepsItsLineWellFormedUnderRandomKeys) {
    const std::vector<std::string> pool = {
        "a", " ", "7", "~", keys::backspace, keys::del, keys::left, keys::right, keys::ctrlLeft, keys::ctrlRight,
        keys::home, keys::end, keys::ctrlEnd, keys::insert, keys::escape, keys::tab, keys::up, "\x80",
    };
    // A fixed seed gives the same keys on each run, so a failure can be repeated.
    std::mt19937 random(20260101);
    LineEditor editor;
    for (int step = 0; step < 200000; ++step) {
        std::string key;
        // One step in eight makes a text of 0 to 2 random bytes, which covers the empty key and
        // bytes outside ASCII.
        if (random() % 8 == 0) {
            key = std::string(random() % 3, '\0');
            for (char& c : key) c = static_cast<char>(random() % 256);
        } else {
            key = pool[random() % pool.size()];
        }
        // Writing keys often keep the line near its limit.
        if (random() % 4 != 0 && editor.text().size() < 200) key = "x";
        // The outcome is ignored, since refusals are expected here; what counts is that the checks
        // below hold after accepted and refused keys alike.
        editor.apply(key);
        ASSERT_LE(editor.text().size(), LineEditor::maxLength);
        ASSERT_LE(editor.editPosition(), editor.text().size());
        // Printable ASCII is all the line may hold. The test works whether char is signed or not,
        // as bytes from 128 up fail one of the two bounds.
        for (char c : editor.text()) ASSERT_TRUE(c >= 32 && c <= 126);
    }
}
