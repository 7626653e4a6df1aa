/*
 * Checks how the program's language is chosen from three sources: locale variables, a browser's
 * language list and the lang option. The first two fall back to English when nothing in them
 * matches a catalogue, whereas the option refuses an unknown code with a message. Variables are
 * supplied through a lookup function, so the tests never touch the real environment.
 */
#include "app/language.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/options.h"
#include "screen/translation.h"

namespace {
// A test needs one catalogue compiled in; German is the one the project keeps.
constexpr std::string_view german = "de";
}  // namespace

// The catalogue is asserted first because every case that expects German depends on it being
// compiled in.
TEST(Language, FollowsTheLocaleAsGettextDoes) {
    ASSERT_NE(nullptr, catalogueFor(german));
    struct Case {
        std::map<std::string, std::string> variables;
        std::string_view language;
    };
    // Territory, encoding and modifier do not affect the match: de_CH.UTF-8@euro still finds the
    // catalogue for de. A locale without a catalogue, such as ja_JP.UTF-8, gives English.
    const Case cases[] = {
        {{}, "en"},
        {{{"LANG", "de_DE.UTF-8"}}, german},
        {{{"LANG", "de_AT"}}, german},
        {{{"LANG", "de"}}, german},
        {{{"LANG", "de_CH.UTF-8@euro"}}, german},
        {{{"LANG", "en_GB.UTF-8"}}, "en"},
        {{{"LANG", "ja_JP.UTF-8"}}, "en"},
        {{{"LANG", "C"}}, "en"},
        {{{"LANG", "C.UTF-8"}}, "en"},
        {{{"LANG", "POSIX"}}, "en"},
        // LC_ALL before LC_MESSAGES before LANG; an empty one counts as unset.
        {{{"LC_ALL", "C"}, {"LANG", "de_DE.UTF-8"}}, "en"},
        {{{"LC_MESSAGES", "de_DE.UTF-8"}, {"LANG", "C"}}, german},
        {{{"LC_ALL", ""}, {"LC_MESSAGES", "C"}, {"LANG", "de_DE.UTF-8"}}, "en"},
        // LANGUAGE's list wins over the locale, but not over C.
        {{{"LANGUAGE", "xx:de_AT:fr"}, {"LANG", "en_US.UTF-8"}}, german},
        {{{"LANGUAGE", "en:de"}, {"LANG", "de_DE.UTF-8"}}, "en"},
        {{{"LANGUAGE", "de"}, {"LANG", "C"}}, "en"},
        {{{"LANGUAGE", "de"}}, "en"},
        {{{"LANGUAGE", ""}, {"LANG", "de_DE.UTF-8"}}, german},
    };
    for (const Case& c : cases) {
        // The lookup answers as getenv does: null for an unset name, and an empty string for one
        // that is set but empty. The returned pointer refers into the case's own map, which
        // outlives the call.
        const std::string_view language = languageFromEnvironment([&c](const char* name) -> const char* {
            const auto found = c.variables.find(name);
            return found == c.variables.end() ? nullptr : found->second.c_str();
        });
        std::string shown;
        for (const auto& [name, value] : c.variables) shown += name + "=" + value + " ";
        EXPECT_EQ(c.language, language) << shown;
    }
}

// The list is read from left to right and English counts as available: ja:de-CH passes over ja and
// gives German, but en-GB:de-DE stops at English.
TEST(Language, TakesTheBrowsersFirstLanguageWithACatalogue) {
    EXPECT_EQ(german, languageFromList("de-DE:en-US"));
    EXPECT_EQ(german, languageFromList("ja:de-CH"));
    EXPECT_EQ("en", languageFromList("en-GB:de-DE"));
    EXPECT_EQ("en", languageFromList("ja:zh-TW"));
    EXPECT_EQ("en", languageFromList(""));
}

TEST(Language, LangOptionTakesEnglishAndTheCataloguesAndRefusesOtherCodes) {
    const OptionDefinition* lang = optionNamed("lang");
    ASSERT_NE(nullptr, lang);
    // Fresh options for each code keep the second check from passing on a value left by the first.
    for (const std::string_view code : {std::string_view("en"), german}) {
        ProgramOptions options;
        EXPECT_EQ("", lang->take(code, options));
        EXPECT_EQ(code, options.language);
    }
    ProgramOptions options;
    const std::string problem = lang->take("xx", options);
    // Only the start of the list and the presence of de are checked, so another catalogue can be
    // added without changing this test.
    EXPECT_TRUE(problem.starts_with("\"xx\" is not a language of the program (en, ")) << problem;
    EXPECT_NE(std::string::npos, problem.find("de")) << problem;
    EXPECT_EQ("", options.language);
    // The same refusal has to come through the page query as a usage error.
    EXPECT_EQ(CommandLine::Action::UsageError, parsePageQuery("?lang=xx").action);
    EXPECT_EQ("de", parsePageQuery("?lang=de").options.language);
}
