/*
 * Feeds page address queries to parsePageQuery and checks the action, the options and the one-line
 * message that come back. Fields are split at "&", their escapes are decoded, and names and values
 * are then judged; a single bad field turns the whole query into a usage error. The last test
 * works on the query text instead: otherModeQuery switches presenter on or off, and its result is
 * parsed again to prove that it is still a valid query.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/options.h"

// Empty fields between or around "&" are skipped, not taken as options with an empty name.
TEST(PageAddress, EmptyQueriesRunAsBefore) {
    for (const char* query : {"", "?", "?&&", "&"}) {
        const CommandLine line = parsePageQuery(query);
        EXPECT_EQ(CommandLine::Action::Run, line.action) << query;
        EXPECT_FALSE(line.options.window) << query;
        EXPECT_FALSE(line.options.speed.has_value()) << query;
    }
}

TEST(PageAddress, FieldsAreTheCommandLineOptions) {
    // A speed of -1 means that none was given, matching value_or(-1) below. Names and values are
    // both decoded: %2E5 becomes .5, sp%65ed becomes speed, and each plus sign becomes a space,
    // which the number may have around it. 5D-1 is an exponent form, 5 times 10 to the power -1,
    // hence 0.5.
    const struct {
        const char* query;
        bool window;
        float speed;
    } cases[] = {
        {"?speed=0.5", false, 0.5f},    {"speed=0.5", false, 0.5f},      {"?window&speed=.25", true, 0.25f},
        {"?&speed=0.9999&", false, 0.9999f}, {"?speed=%2E5", false, 0.5f}, {"?sp%65ed=0.5", false, 0.5f},
        {"?speed=+0.5+", false, 0.5f},  {"?speed=5D-1", false, 0.5f},
        {"?touch", false, -1},          {"?touch&speed=0.5", false, 0.5f},
    };
    for (const auto& c : cases) {
        const CommandLine line = parsePageQuery(c.query);
        ASSERT_EQ(CommandLine::Action::Run, line.action) << c.query << ": " << line.text;
        EXPECT_EQ(c.window, line.options.window) << c.query;
        // The floats are compared exactly, so parsing must give the very value of the literal in
        // the table.
        EXPECT_EQ(c.speed, line.options.speed.value_or(-1)) << c.query;
        EXPECT_FALSE(line.options.diagram) << c.query;
    }
    EXPECT_TRUE(parsePageQuery("?diagram&speed=0.5").options.diagram);
    EXPECT_EQ("twin-paradox: diagram takes no value", parsePageQuery("?diagram=1").text);
}

TEST(PageAddress, RefusedFieldsAreOneLineNamingThem) {
    // Messages quote the decoded text with control characters, quotes and backslashes escaped, so
    // %0A appears as \n and the message stays on one line. A zero byte does not end the value:
    // 0.5%00 is refused as a whole. A malformed escape such as %zz stays as typed. A bare speed
    // lacks its value, while speed= has an empty one, and the two get different messages; a flag
    // refuses even an empty value.
    const struct {
        const char* query;
        const char* line;
    } cases[] = {
        {"?speed=2", "twin-paradox: speed: \"2\" lies outside 0.1 to 0.9999"},
        {"?speed=", "twin-paradox: speed: no number was given"},
        {"?speed=+%20", "twin-paradox: speed: no number was given"},
        {"?speed=0.5%00", "twin-paradox: speed: \"0.5\\x00\" is not a number"},
        {"?speed=%1B[31m%0A%22%5C", "twin-paradox: speed: \"\\x1b[31m\\n\\\"\\\\\" is not a number"},
        {"?%00=1", "twin-paradox: unknown page option \"\\x00\""},
        {"?speed=0.099", "twin-paradox: speed: \"0.099\" lies outside 0.1 to 0.9999"},
        {"?speed=half", "twin-paradox: speed: \"half\" is not a number"},
        {"?speed=%zz", "twin-paradox: speed: \"%zz\" is not a number"},
        {"?speed=0.5%", "twin-paradox: speed: \"0.5%\" is not a number"},
        {"?speed", "twin-paradox: speed needs a value: speed=BETA"},
        {"?window=1", "twin-paradox: window takes no value"},
        {"?presenter=1", "twin-paradox: presenter takes no value"},
        {"?presenter=", "twin-paradox: presenter takes no value"},
        {"?touch=1", "twin-paradox: touch takes no value"},
        {"?speed=0.5&velocity=0.5", "twin-paradox: unknown page option \"velocity\""},
        {"?=0.5", "twin-paradox: unknown page option \"\""},
    };
    for (const auto& c : cases) {
        const CommandLine line = parsePageQuery(c.query);
        EXPECT_EQ(CommandLine::Action::UsageError, line.action) << c.query;
        EXPECT_EQ(c.line, line.text) << c.query;
        // This matters most where a valid speed precedes the bad field, as in
        // speed=0.5&velocity=0.5: a refused query must not hand over the part that was read before
        // the error.
        EXPECT_FALSE(line.options.speed.has_value()) << c.query;
    }
}

// A refused value is quoted in the message together with the accepted modes.
TEST(PageAddress, ScaleIsTakenAsOnTheCommandLine) {
    EXPECT_EQ(ScaleMode::fit, parsePageQuery("?scale=fit").options.scale);
    EXPECT_EQ(ScaleMode::integer, parsePageQuery("?window&scale=integer").options.scale);
    const CommandLine refused = parsePageQuery("?scale=big");
    EXPECT_EQ(CommandLine::Action::UsageError, refused.action);
    EXPECT_EQ("twin-paradox: scale: \"big\" is not auto, integer or fit", refused.text);
}

TEST(PageAddress, AFieldGivenTwiceIsRefused) {
    // Repeats are recognised by decoded name, so sp%65ed counts as a second speed. Giving the same
    // flag twice is refused too, even though it would change nothing.
    const struct {
        const char* query;
        const char* line;
    } cases[] = {
        {"?speed=0.5&speed=0.6", "twin-paradox: speed is given more than once"},
        {"?speed=0.5&sp%65ed=0.5", "twin-paradox: speed is given more than once"},
        {"?scale=integer&scale=fit", "twin-paradox: scale is given more than once"},
        {"?window&speed=0.5&window", "twin-paradox: window is given more than once"},
        {"?presenter&presenter", "twin-paradox: presenter is given more than once"},
        {"?touch&&touch", "twin-paradox: touch is given more than once"},
        // The value is checked first: what is wrong with the field itself comes first.
        {"?speed=0.5&speed=2", "twin-paradox: speed: \"2\" lies outside 0.1 to 0.9999"},
    };
    for (const auto& c : cases) {
        const CommandLine line = parsePageQuery(c.query);
        EXPECT_EQ(CommandLine::Action::UsageError, line.action) << c.query;
        EXPECT_EQ(c.line, line.text) << c.query;
    }
}

// The link to the other mode keeps every other field as written: a flag stays a
// flag, a value keeps its escapes, and presenter is added as a flag.
TEST(PageAddress, TheOtherModeKeepsEveryOtherFieldAsWritten) {
    // Presenter is found by its decoded name, so pr%65senter is removed as well, while the speed
    // beside it keeps its plus signs. Empty fields are dropped on the way: ?&window&&presenter&
    // becomes ?window. When no field remains, the question mark goes too.
    const struct {
        const char* query;
        const char* other;
    } cases[] = {
        {"", "?presenter"},
        {"?", "?presenter"},
        {"?presenter", ""},
        {"?touch", "?touch&presenter"},
        {"?window", "?window&presenter"},
        {"?touch&presenter", "?touch"},
        {"?presenter&window&speed=0.5", "?window&speed=0.5"},
        {"?window&touch&speed=%2E5&scale=fit", "?window&touch&speed=%2E5&scale=fit&presenter"},
        {"?speed=+0.5+&pr%65senter", "?speed=+0.5+"},
        {"?&window&&presenter&", "?window"},
    };
    for (const auto& c : cases) {
        // Each starting query must itself be valid, otherwise comparing the presenter options
        // below would prove nothing.
        ASSERT_EQ(CommandLine::Action::Run, parsePageQuery(c.query).action) << c.query;
        const std::string other = otherModeQuery(c.query);
        EXPECT_EQ(c.other, other) << c.query;
        const CommandLine there = parsePageQuery(other);
        EXPECT_EQ(CommandLine::Action::Run, there.action) << other << ": " << there.text;
        // The option must flip in both directions, whichever mode the query started from.
        EXPECT_NE(parsePageQuery(c.query).options.presenter, there.options.presenter) << c.query;
    }
}
