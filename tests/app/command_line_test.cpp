/*
 * Pins how a list of arguments becomes an action, a set of options and a text. The tests pass
 * their lists to parseCommandLine through two small helpers and compare usage errors in full, so a
 * change in wording, quoting or the order of refusals shows up here. Help, version and error texts
 * come back as data in the CommandLine, which lets a test inspect them directly. The language test
 * switches the process-wide catalogue and puts it back, because the other tests expect English.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.h"
#include "app/version.h"
#include "screen/translation.h"

namespace {
// Callers here pass string literals, so the viewed text outlives both the parsing and the returned
// value.
CommandLine parsed(std::vector<std::string_view> arguments) { return parseCommandLine(arguments); }

// For arguments put together at run time. The views borrow from texts, which may be a temporary of
// the calling expression, so the result can be used later only for what it owns.
CommandLine parsedStrings(const std::vector<std::string>& texts) {
    const std::vector<std::string_view> arguments(texts.begin(), texts.end());
    return parseCommandLine(arguments);
}
}  // namespace

TEST(CommandLine, NoArgumentsRunAsBefore) {
    const CommandLine line = parsed({});
    EXPECT_EQ(CommandLine::Action::Run, line.action);
    EXPECT_FALSE(line.options.window);
    // An empty optional tells "not given" apart from every number that could be given.
    EXPECT_FALSE(line.options.speed.has_value());
    EXPECT_FALSE(line.options.diagram);
    EXPECT_EQ("", line.text);
}

TEST(CommandLine, DiagramAsksForTheDiagramBesideThePictureAndTakesNoValue) {
    const CommandLine line = parsed({"--diagram", "--presenter"});
    EXPECT_EQ(CommandLine::Action::Run, line.action);
    EXPECT_TRUE(line.options.diagram);
    EXPECT_TRUE(line.options.presenter);
    // The help must name the flag too, so dropping its entry there fails this test.
    EXPECT_NE(std::string::npos, parsed({"--help"}).text.find("--diagram"));
    EXPECT_EQ("twin-paradox: --diagram takes no value (see --help)", parsed({"--diagram=1"}).text);
    EXPECT_EQ("twin-paradox: --diagram is given more than once (see --help)", parsed({"--diagram", "--diagram"}).text);
}

TEST(CommandLine, HelpListsEveryOption) {
    for (std::string_view flag : {"--help", "-h"}) {
        // The help flag follows a valid option and still decides the action. The text is matched
        // by fragments, which leaves its layout free to change.
        const CommandLine line = parsed({"--window", flag});
        EXPECT_EQ(CommandLine::Action::ShowHelp, line.action) << flag;
        for (const char* shown : {"Usage: twin-paradox [OPTIONS]", "--help", "--version", "--window", "--speed BETA"})
            EXPECT_NE(std::string::npos, line.text.find(shown)) << shown;
        // Help ends in a newline, as the version text does; the usage errors are compared without
        // one.
        EXPECT_TRUE(line.text.ends_with("\n"));
    }
}

TEST(CommandLine, VersionIsTheProgramNameAndTheProjectVersion) {
    const CommandLine line = parsed({"--version"});
    EXPECT_EQ(CommandLine::Action::ShowVersion, line.action);
    // Built from programVersion, so a new version number needs no edit here.
    EXPECT_EQ("twin-paradox " + std::string(programVersion) + "\n", line.text);
}

TEST(CommandLine, WindowAsksForAWindow) {
    const CommandLine line = parsed({"--window"});
    EXPECT_EQ(CommandLine::Action::Run, line.action);
    EXPECT_TRUE(line.options.window);
    EXPECT_FALSE(line.options.speed.has_value());
}

// The same texts the speed prompt takes, converted the same way.
TEST(CommandLine, SpeedTakesWhatThePromptAccepts) {
    // Covers a leading point, a plus sign, spaces around the number and exponents written with D
    // or e: "5D-1" is 5 x 10^-1 = 0.5. Taking 0.1 and 0.9999 shows that both ends of the range are
    // included.
    const struct {
        const char* typed;
        float beta;
    } cases[] = {{"0.5", 0.5f}, {".1", 0.1f}, {"0.1", 0.1f}, {"0.9999", 0.9999f}, {" 0.75 ", 0.75f},
                 {"5D-1", 0.5f}, {"+.25", 0.25f},  {"9.999e-1", 0.9999f}};
    for (const auto& c : cases) {
        const CommandLine apart = parsed({"--speed", c.typed});
        const CommandLine joined = parsedStrings({std::string("--speed=") + c.typed});
        // The value as an argument of its own and the value joined by "=" must give the same
        // result.
        for (const CommandLine& line : {apart, joined}) {
            ASSERT_EQ(CommandLine::Action::Run, line.action) << c.typed << ": " << line.text;
            ASSERT_TRUE(line.options.speed.has_value()) << c.typed;
            // Compared exactly: the parsed value must be the very float the literal gives, so a
            // conversion that rounds to a neighbouring float fails.
            EXPECT_EQ(c.beta, *line.options.speed) << c.typed;
        }
    }
}

TEST(CommandLine, SpeedRefusesWhatThePromptWouldNotRunWith) {
    // Three kinds of refusal: outside the range, blank, and not a number. 0.09 and 0.99995 lie
    // just beyond the two ends. 1e99 is too large for a float but is still reported as out of
    // range. In the escape case the input holds one control byte, while the expected message
    // spells it as the four characters \x1b. The comma is refused because English is in use.
    const struct {
        const char* typed;
        const char* line;
    } cases[] = {
        {"0", "twin-paradox: --speed: \"0\" lies outside 0.1 to 0.9999 (see --help)"},
        {"-0.5", "twin-paradox: --speed: \"-0.5\" lies outside 0.1 to 0.9999 (see --help)"},
        {"0.09", "twin-paradox: --speed: \"0.09\" lies outside 0.1 to 0.9999 (see --help)"},
        {"1", "twin-paradox: --speed: \"1\" lies outside 0.1 to 0.9999 (see --help)"},
        {"0.99995", "twin-paradox: --speed: \"0.99995\" lies outside 0.1 to 0.9999 (see --help)"},
        {"1e99", "twin-paradox: --speed: \"1e99\" lies outside 0.1 to 0.9999 (see --help)"},
        {"", "twin-paradox: --speed: no number was given (see --help)"},
        {"  ", "twin-paradox: --speed: no number was given (see --help)"},
        {"0.5\x1b[0m", "twin-paradox: --speed: \"0.5\\x1b[0m\" is not a number (see --help)"},
        {"half", "twin-paradox: --speed: \"half\" is not a number (see --help)"},
        {"0.5c", "twin-paradox: --speed: \"0.5c\" is not a number (see --help)"},
        {"0,5", "twin-paradox: --speed: \"0,5\" is not a number (see --help)"},
    };
    for (const auto& c : cases) {
        const CommandLine line = parsed({"--speed", c.typed});
        EXPECT_EQ(CommandLine::Action::UsageError, line.action) << c.typed;
        EXPECT_EQ(c.line, line.text) << c.typed;
    }
}

TEST(CommandLine, ScaleTakesTheThreeModesAndRefusesOthers) {
    // Without the option the mode is automatic, the same as asking for "auto".
    EXPECT_EQ(ScaleMode::automatic, parsed({}).options.scale);
    const struct {
        std::vector<std::string_view> arguments;
        ScaleMode mode;
    } taken[] = {
        {{"--scale", "auto"}, ScaleMode::automatic},
        {{"--scale", "integer"}, ScaleMode::integer},
        {{"--scale=fit"}, ScaleMode::fit},
        {{"--window", "--scale", "fit"}, ScaleMode::fit},
    };
    for (const auto& c : taken) {
        const CommandLine line = parsed(c.arguments);
        ASSERT_EQ(CommandLine::Action::Run, line.action) << line.text;
        EXPECT_EQ(c.mode, line.options.scale);
    }
    // Matching is case-sensitive: "Fit" is refused although "fit" is taken. A missing value gets a
    // different message from a wrong one.
    const struct {
        std::vector<std::string_view> arguments;
        const char* line;
    } refused[] = {
        {{"--scale", "2"}, "twin-paradox: --scale: \"2\" is not auto, integer or fit (see --help)"},
        {{"--scale=Fit"}, "twin-paradox: --scale: \"Fit\" is not auto, integer or fit (see --help)"},
        {{"--scale"}, "twin-paradox: --scale: 1 required MODE missing (see --help)"},
    };
    for (const auto& c : refused) {
        const CommandLine line = parsed(c.arguments);
        EXPECT_EQ(CommandLine::Action::UsageError, line.action) << c.line;
        EXPECT_EQ(c.line, line.text);
    }
}

TEST(CommandLine, UsageErrorsAreOneLineNamingTheArgument) {
    const struct {
        std::vector<std::string_view> arguments;
        const char* line;
    } cases[] = {
        {{"--fullscreen"}, "twin-paradox: The following argument was not expected: --fullscreen (see --help)"},
        {{"-x"}, "twin-paradox: The following argument was not expected: -x (see --help)"},
        {{"0.5"}, "twin-paradox: The following argument was not expected: 0.5 (see --help)"},
        {{"--speed"}, "twin-paradox: --speed: 1 required BETA missing (see --help)"},
        {{"--speed", "0.5", "--speed", "0.6"}, "twin-paradox: --speed is given more than once (see --help)"},
        {{"--window=no"}, "twin-paradox: --window takes no value (see --help)"},
    };
    for (const auto& c : cases) {
        const CommandLine line = parsed(c.arguments);
        EXPECT_EQ(CommandLine::Action::UsageError, line.action) << c.line;
        EXPECT_EQ(c.line, line.text);
        // A refused line must not leave options half set: with --speed 0.5 followed by --speed
        // 0.6, the first value may not survive in the result.
        EXPECT_FALSE(line.options.speed.has_value()) << c.line;
        EXPECT_FALSE(line.options.window) << c.line;
    }
}

TEST(CommandLine, AFlagGivenAValueIsRefusedByName) {
    // A flag refuses whatever follows "=", even nothing at all, and "false" or "0" does not switch
    // it off. A valid --speed before the flag does not change the refusal.
    const struct {
        std::vector<std::string_view> arguments;
        const char* line;
    } cases[] = {
        {{"--window=1"}, "twin-paradox: --window takes no value (see --help)"},
        {{"--window=false"}, "twin-paradox: --window takes no value (see --help)"},
        {{"--window="}, "twin-paradox: --window takes no value (see --help)"},
        {{"--speed", "0.5", "--presenter=0"}, "twin-paradox: --presenter takes no value (see --help)"},
        // Read in order, as getopt reads: the first refusal is the one told.
        {{"--presenter=yes", "--window=1"}, "twin-paradox: --presenter takes no value (see --help)"},
        {{"--window=1", "--help"}, "twin-paradox: --window takes no value (see --help)"},
    };
    for (const auto& c : cases) {
        const CommandLine line = parsed(c.arguments);
        EXPECT_EQ(CommandLine::Action::UsageError, line.action) << c.line;
        EXPECT_EQ(c.line, line.text);
    }
    // Here --help comes first and wins over the bad flag after it; in the last case above the bad
    // flag comes first and the error wins.
    EXPECT_EQ(CommandLine::Action::ShowHelp, parsed({"--help", "--window=1"}).action);
}

TEST(CommandLine, AnOptionGivenTwiceIsRefused) {
    // Repeats are refused whether adjacent or apart, in either way of writing the value, and even
    // when both values are equal, as with 0.5 twice.
    const struct {
        std::vector<std::string_view> arguments;
        const char* line;
    } cases[] = {
        {{"--window", "--window"}, "twin-paradox: --window is given more than once (see --help)"},
        {{"--presenter", "--window", "--presenter"}, "twin-paradox: --presenter is given more than once (see --help)"},
        {{"--speed=0.5", "--speed", "0.6"}, "twin-paradox: --speed is given more than once (see --help)"},
        {{"--speed", "0.5", "--speed=0.5"}, "twin-paradox: --speed is given more than once (see --help)"},
        {{"--scale", "fit", "--scale=integer"}, "twin-paradox: --scale is given more than once (see --help)"},
    };
    for (const auto& c : cases) {
        const CommandLine line = parsed(c.arguments);
        EXPECT_EQ(CommandLine::Action::UsageError, line.action) << c.line;
        EXPECT_EQ(c.line, line.text);
    }
}

TEST(CommandLine, DoubleDashEndsTheOptionsAndNothingMayFollowIt) {
    // Whatever follows "--" is refused and quoted in the message, even a known option, --help or a
    // second "--".
    const struct {
        std::vector<std::string_view> arguments;
        const char* line;
    } refused[] = {
        {{"--", "--window"}, "twin-paradox: \"--window\" follows \"--\", but the program takes only options (see --help)"},
        {{"--window", "--", "0.5"}, "twin-paradox: \"0.5\" follows \"--\", but the program takes only options (see --help)"},
        {{"--", "--help"}, "twin-paradox: \"--help\" follows \"--\", but the program takes only options (see --help)"},
        {{"--", "--"}, "twin-paradox: \"--\" follows \"--\", but the program takes only options (see --help)"},
    };
    for (const auto& c : refused) {
        const CommandLine line = parsed(c.arguments);
        EXPECT_EQ(CommandLine::Action::UsageError, line.action) << c.line;
        EXPECT_EQ(c.line, line.text);
    }
    // A closing "--" with nothing after it is accepted, alone or behind other options, and the
    // options before it still count.
    EXPECT_EQ(CommandLine::Action::Run, parsed({"--"}).action);
    const CommandLine ended = parsed({"--window", "--speed", "0.5", "--"});
    ASSERT_EQ(CommandLine::Action::Run, ended.action) << ended.text;
    EXPECT_TRUE(ended.options.window);
    // The fallback of -1 makes a missing speed fail the comparison without reading an empty
    // optional.
    EXPECT_EQ(0.5f, ended.options.speed.value_or(-1));
    // --help before the "--" settles the action, so the argument after it is not reported.
    EXPECT_EQ(CommandLine::Action::ShowHelp, parsed({"--help", "--", "--window"}).action);
}

TEST(CommandLine, HelpAndUsageErrorsSpeakTheLanguageInUse) {
    // Needs the German catalogue compiled in: otherwise catalogueFor gives nullptr, the lookups
    // return English and the comparisons below fail.
    useCatalogue(catalogueFor("de"));
    const std::string help = parsed({"--help"}).text;
    // Two unexpected arguments use the plural sentence, and -x is named before --bogus although it
    // was typed after it. The bounds in the range message carry decimal commas as well.
    const struct {
        std::vector<std::string_view> arguments;
        std::string line;
    } cases[] = {
        {{"--bogus"}, "twin-paradox: Dieses Argument wurde nicht erwartet: --bogus (siehe --help)"},
        {{"--bogus", "-x"}, "twin-paradox: Diese Argumente wurden nicht erwartet: -x --bogus (siehe --help)"},
        {{"--speed"}, "twin-paradox: --speed: der nötige Wert BETA fehlt (siehe --help)"},
        {{"--speed", "2"}, "twin-paradox: --speed: \"2\" liegt nicht zwischen 0,1 und 0,9999 (siehe --help)"},
        {{"--window", "--window"}, "twin-paradox: --window ist mehr als einmal angegeben (siehe --help)"},
    };
    std::vector<CommandLine> lines;
    // All parsing under the German catalogue happens before the reset below, so the texts checked
    // later must have been translated while parsing.
    for (const auto& c : cases) lines.push_back(parsed(c.arguments));
    // A comma is the decimal point in German.
    const CommandLine comma = parsed({"--speed", "0,5"});
    // Put back before the first expectation, so the checks below and the tests that run later have
    // English in use.
    useCatalogue(nullptr);
    EXPECT_TRUE(help.starts_with("Eine Lehranimation")) << help;
    EXPECT_NE(std::string::npos, help.find("Aufruf: twin-paradox [OPTIONEN]\n\nOptionen:\n")) << help;
    EXPECT_NE(std::string::npos, help.find("diese Hilfe zeigen und beenden")) << help;
    // The index pairs each result with its case, since the results were collected in the order of
    // the cases.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(CommandLine::Action::UsageError, lines[i].action) << cases[i].line;
        EXPECT_EQ(cases[i].line, lines[i].text);
    }
    // Compares the optional itself with the number: an empty one counts as unequal and fails
    // without being read.
    EXPECT_EQ(0.5f, comma.options.speed);
    // The text taken as 0.5 under German is refused now, so the accepted comma depends on the
    // language in use during the call.
    EXPECT_EQ(CommandLine::Action::UsageError, parsed({"--speed", "0,5"}).action) << "English takes no comma";
    const std::string unknown = parsed({"--lang", "xx"}).text;
    // Only the start is compared, so the list of languages after "en" can change without an edit
    // here.
    EXPECT_TRUE(unknown.starts_with("twin-paradox: --lang: \"xx\" is not a language of the program (en, ")) << unknown;
}
