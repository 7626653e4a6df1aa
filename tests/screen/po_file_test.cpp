/*
 * Parses small .po texts with parsePo and checks the entries, or the problem text with its line
 * number when the input is refused. poLanguage reads the language from the header of the same
 * text, and messageKey builds one lookup string from a context and an English message.
 */
#include "screen/po_file.h"

#include <gtest/gtest.h>

TEST(PoFile, ReadsEntriesWithContextsContinuationsEscapesAndFlags) {
    // The literal is split after \x9c because a hex escape would take the b and e that follow as
    // further digits.
    const std::string text =
        "# A translator's note\n"
        "msgid \"\"\n"
        "msgstr \"\"\n"
        "\"Language: de\\n\"\n"
        "\n"
        "#. Translators: a comment\n"
        "#: src/app/program.cpp\n"
        "msgid \"Overflow\"\n"
        "msgstr \"\xc3\x9c" "berlauf\"\n"
        "\n"
        "msgctxt \"decimal separator\"\n"
        "msgid \".\"\n"
        "msgstr \",\"\n"
        "\n"
        "#, fuzzy, c-format\n"
        "msgid \"%s is not a number\"\n"
        "msgstr \"%s ist keine Zahl\"\n"
        "\n"
        "msgid \"\"\n"
        "\"two\\n\"\n"
        "\"lines \\\"quoted\\\"\"\n"
        "msgstr \"\"\n"
        "\"zwei\\n\"\n"
        "\"Zeilen\"\n"
        "\n"
        "msgid \"untranslated\"\n"
        "msgstr \"\"\n"
        "\n"
        "#~ msgid \"obsolete\"\n"
        "#~ msgstr \"veraltet\"\n";
    std::string problem;
    const std::vector<PoEntry> entries = parsePo(text, problem);
    EXPECT_EQ("", problem);
    // The header and the #~ entry are left out, while fuzzy and untranslated entries are kept. An
    // empty msgid alone does not make a header: the "two lines" entry starts with one and gets its
    // text from the continuations.
    ASSERT_EQ(5u, entries.size());
    EXPECT_EQ("Overflow", entries[0].english);
    // Lines count from 1, and an entry has the line of its msgid, not of the comments before it.
    EXPECT_EQ(8, entries[0].line);
    EXPECT_EQ("decimal separator", entries[1].context);
    EXPECT_EQ(",", entries[1].translated);
    EXPECT_FALSE(entries[1].fuzzy);
    EXPECT_TRUE(entries[2].fuzzy);
    EXPECT_EQ("two\nlines \"quoted\"", entries[3].english);
    EXPECT_EQ("zwei\nZeilen", entries[3].translated);
    EXPECT_EQ("", entries[4].translated);
    EXPECT_EQ("de", poLanguage(text));
}

TEST(PoFile, RefusesWhatIsNoCatalogue) {
    const struct {
        const char* text;
        const char* problem;
    } cases[] = {
        {"msgstr \"a\"\n", "line 1: msgstr without msgid"},
        {"\"a\"\n", "line 1: a string that continues nothing"},
        {"msgid \"a\"\nmsgid_plural \"b\"\n", "line 2: msgid_plural is not used in these catalogues"},
        {"msgid \"a\nmsgstr \"b\"\n", "line 1: not a line of a .po file"},
    };
    for (const auto& c : cases) {
        std::string problem;
        EXPECT_TRUE(parsePo(c.text, problem).empty()) << c.text;
        EXPECT_EQ(c.problem, problem) << c.text;
    }
}

TEST(PoFile, KeysJoinContextAndMessageAsGettextDoes) {
    EXPECT_EQ("Overflow", messageKey("", "Overflow"));
    // Byte 4 separates the two parts; without a context it is left out, as in the case above.
    EXPECT_EQ(std::string("decimal separator\4."), messageKey("decimal separator", "."));
}
