/*
 * Feeds the layout checker small .po catalogues and compares the sentences it returns. A case
 * supplies only its own entries; a helper puts a header before them, loads the text as language xx
 * and returns the problems found. The table of faults is compared whole, so wording, number and
 * order of the problems all count. A null catalogue stands for the built-in English.
 */
#include "layout_check/layout_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// The header entry has an empty msgid and names xx, the code problemsOf passes to the loader. The
// blank line keeps it apart from the first of the entries.
std::string catalogueText(const std::string& entries) {
    return "msgid \"\"\nmsgstr \"\"\n\"Language: xx\\n\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n\n" + entries;
}

std::vector<std::string> problemsOf(const std::string& entries) {
    LoadedCatalogue loaded;
    std::string problem;
    // A non-fatal check, because gtest's ASSERT_ macros need a function that returns void. After a
    // failed load the layout is still computed, with the loader's reason in the test output.
    EXPECT_TRUE(loadCatalogue(catalogueText(entries), "xx", loaded, problem)) << problem;
    return layoutProblems(&loaded.catalogue);
}
}  // namespace

TEST(LayoutCheck, EnglishAndEveryCompiledCatalogueFit) {
    EXPECT_EQ(std::vector<std::string>{}, layoutProblems(nullptr));
    for (const Catalogue& catalogue : compiledCatalogues())
        EXPECT_EQ(std::vector<std::string>{}, layoutProblems(&catalogue)) << "language " << catalogue.code;
}

TEST(LayoutCheck, NamesEachKindOfFault) {
    struct Case {
        const char* what;
        std::string entries;
        std::vector<std::string> expected;
    };
    // The last column is start + length - 1: the first title's 38 characters reach from column 55
    // to 92, and "0.99" from 78 to 81. The second title's 32 characters from column 8 end at 39,
    // past the start of the speed at 35.
    const std::vector<Case> cases = {
        {"a title past column 80",
         "msgid \"2: OBSERVATION TRAVTWIN\"\nmsgstr \"2: BEOBACHTUNG DES REISENDEN ZWILLINGS\"\n",
         {"row 3, column 55: \"2: BEOBACHTUNG DES REISENDEN ZWILLINGS\" runs past column 80 (to 92)"}},
        {"a title over the speed",
         "msgid \"1: OBSERVATION HOMETWIN\"\nmsgstr \"1: BEOBACHTUNG DES HEIMZWILLINGS\"\n",
         {"row 3: \"1: BEOBACHTUNG DES HEIMZWILLINGS\" (from column 8) overlaps \"(v = 1.00c)\" (from column 35)"}},
        {"a prompt that leaves no room for the typed speed",
         "msgid \"-> velocity beta (=v/c, between +.1 and +.9999, 0=END) : \"\n"
         "msgstr \"-> Geschwindigkeit beta (=v/c, zwischen +.1 und +.9999, 0=ENDE) : \"\n",
         {"row 8, column 78: \"0.99\" runs past column 80 (to 81)",
          "row 11, column 78: \"1e99\" runs past column 80 (to 81)"}},
        {"a character the font lacks", "msgid \"(Wait a sec...)\"\nmsgstr \"(\xe4\xb8\xad...)\"\n",
         {"the font has no U+4E2D (\xe4\xb8\xad), first met in \"(\xe4\xb8\xad...)\""}},
        {"a number's field changed", "msgid \"  time:####.## Ys\"\nmsgstr \"  Zeit:###.## J\"\n",
         {"\"  Zeit:###.## J\": keep the number's field of \"  time:####.## Ys\""}},
        {"an introduction page that runs into its prompt",
         "msgid \"\"\n" + [] {
             // The overlap is with the prompt's leading blanks: its text counts from column 1, so
             // "Zeile 22" in columns 5 to 12 hits it although the arrow starts further right.
             std::string body;
             // The first page's English is 17 lines from row 7; 22 reach row 28.
             for (int i = 0; i < 21; ++i) body += "\"Zeile " + std::to_string(i + 1) + "\\n\"\n";
             // The msgid is the key a translation is found by, so the page is repeated to the
             // letter, even the blanks before some line ends.
             return std::string("\"This 'Vorlex Simulator' shows how the Paradox Twins measure up\\n\"\n"
                                "\"each others' movement during the forth/back trip of the traveler,\\n\"\n"
                                "\"in accordance with the relativistic Lorentz equations,\\n\"\n"
                                "\"displaying also the instantaneous transition effects\\n\"\n"
                                "\"experienced by the traveling twin at his return point\\n\"\n"
                                "\"(limit case of continuous de- and accelerated return!).\\n\"\n"
                                "\"\\n\"\n"
                                "\"The two standpoints are shown: \\n\"\n"
                                "\"1. Observation by HomeTwin (and corresponding data TravTwin)\\n\"\n"
                                "\"2. Observation by TravTwin (and corresponding data HomeTwin)\\n\"\n"
                                "\"HomeTwin shown as the lower square; TravTwin shown as the upper square. \\n\"\n"
                                "\"Data shown: clocks of/by either twin, and distance bar;\\n\"\n"
                                "\"left side: HomeTwin's data, right side: TravTwin's data.\\n\"\n"
                                "\"\\n\"\n"
                                "\"Colors:\\n\"\n"
                                "\"HomeTwin white; TravTwin orange at forth trip, green at back trip;\\n\"\n"
                                "\"magenta during 'instant' turning back (also data HomeTwin).\"\n") +
                    "msgstr \"\"\n" + body + "\"Zeile 22\"\n";
         }(),
         {"row 28: \"              -> PRESS KEY...\" (from column 1) overlaps \"Zeile 22\" (from column 5)"}},
        {"a help line too long for the panel",
         "msgid \"show / hide the legend of the picture\"\n"
         "msgstr \"die Legende des Bildes zeigen oder wieder verbergen, wie es beliebt\"\n",
         {"\"L                 die Legende des Bildes zeigen oder wieder verbergen, wie es beliebt\": longer than "
          "the 64 characters of presenter mode's panels"}},
    };
    for (const Case& c : cases) EXPECT_EQ(c.expected, problemsOf(c.entries)) << c.what;
}

TEST(LayoutCheck, SeesPresenterModesStatusLine) {
    // Only PAUSED is translated. The rest of the expected line stays English, which shows that the
    // font is checked on the composed status line and not just on the entry.
    const std::vector<std::string> problems = problemsOf("msgid \"PAUSED\"\nmsgstr \"HALT\xe4\xb8\xad\"\n");
    // Stops here when the list is empty, before problems[0] is read.
    ASSERT_EQ(1u, problems.size());
    EXPECT_TRUE(problems[0].starts_with("the font has no U+4E2D (\xe4\xb8\xad), first met in \"HALT\xe4\xb8\xad  speed 1  "
                                        "observation 1, out-trip, "))
        << problems[0];
}

TEST(LayoutCheck, RefusesTextThatIsNoCatalogue) {
    LoadedCatalogue loaded;
    std::string problem;
    // The second line's quote is not closed. The third line is incomplete too, but the message
    // names the first bad line, counted from 1.
    EXPECT_FALSE(loadCatalogue("msgid \"a\"\nmsgstr \"b\nmsgid", "xx", loaded, problem));
    EXPECT_EQ("line 2: not a line of a .po file", problem);
}
