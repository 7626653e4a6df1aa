/*
 * Checks how a template such as (v = #.##c) is split into a digit field and the text around it,
 * and how a float is written into such a field. parseTemplate finds the numbers of places that
 * formatField takes; filled chains the two into a whole line, while expectFields runs formatField
 * alone over a table. A finite value that fits is padded on the left to the width of the field.
 * One that does not fit gets a leading % and may come out longer than the field.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "screen/number_template.h"

namespace {
// The point takes a column of its own, so 4 integer and 2 decimal places make a field 7 characters
// wide.
struct FieldCase {
    float value;
    int integerPlaces;
    int decimalPlaces;
    std::string_view field;
};

// Taking the table by reference to an array lets N be deduced from it.
template <std::size_t N>
void expectFields(const FieldCase (&cases)[N]) {
    for (const FieldCase& c : cases) {
        EXPECT_EQ(formatField(c.value, c.integerPlaces, c.decimalPlaces), c.field)
            << "value " << c.value << " in " << c.integerPlaces << "." << c.decimalPlaces;
    }
}

// Names a float by its exact bits where a decimal literal would not show which neighbour is meant.
float fromBits(std::uint32_t bits) { return std::bit_cast<float>(bits); }

std::string filled(std::string_view numericTemplate, float value) {
    NumericTemplate parts;
    // A failed parse returns a text that matches no expected line, so the places are not used
    // after a refusal.
    if (!parseTemplate(numericTemplate, parts)) return "<no field>";
    return std::string(parts.before) + formatField(value, parts.integerPlaces, parts.decimalPlaces) +
           std::string(parts.after);
}
}  // namespace

TEST(ParseTemplate, SplitsAroundTheDigitField) {
    struct Case {
        std::string_view text;
        std::string_view before;
        std::string_view after;
        int integerPlaces;
        int decimalPlaces;
    };
    // The first field wins: in "#.## then #" the later # stays text, and "#.#.#" ends its field
    // before the second point. A point with no # beside it is passed over, as in a.b, and a minus
    // sign before the field belongs to the text.
    const Case cases[] = {
        {"  time:####.## Ys", "  time:", " Ys", 4, 2},
        {"< dist:####.## LYs", "< dist:", " LYs", 4, 2},
        {"  time':####.## Ys", "  time':", " Ys", 4, 2},
        {"  dist':####.## LYs>", "  dist':", " LYs>", 4, 2},
        {"(v = #.##c)", "(v = ", "c)", 1, 2},
        {"(v =-#.##c)", "(v =-", "c)", 1, 2},
        {"#.##", "", "", 1, 2},
        {".###", "", "", 0, 3},
        {"sum ##.", "sum ", "", 2, 0},
        {"a.b #.#", "a.b ", "", 1, 1},
        {"#.## then #", "", " then #", 1, 2},
        {"#.#.#", "", ".#", 1, 1},
    };
    for (const Case& c : cases) {
        NumericTemplate parts;
        ASSERT_TRUE(parseTemplate(c.text, parts)) << c.text;
        EXPECT_EQ(parts.before, c.before) << c.text;
        EXPECT_EQ(parts.after, c.after) << c.text;
        EXPECT_EQ(parts.integerPlaces, c.integerPlaces) << c.text;
        EXPECT_EQ(parts.decimalPlaces, c.decimalPlaces) << c.text;
    }
}

TEST(ParseTemplate, RefusesTextsWithoutADigitFieldWithItsPoint) {
    // The first # decides: "## .##" is refused because ## has no point attached, although a field
    // may start with its point, as .### does above.
    for (std::string_view text : {"", "no field here", ".", "x. #", "###", "## .##", "v = . c"}) {
        NumericTemplate parts;
        EXPECT_FALSE(parseTemplate(text, parts)) << text;
    }
}

TEST(FormatField, FillsTheSpeedFieldOfTheHeader) {
    // With a single integer place, the sign of -0.5 takes the column of the leading zero, so the
    // result is -.50 and no overflow.
    const FieldCase cases[] = {
        {0.1f, 1, 2, "0.10"},   {0.5f, 1, 2, "0.50"},   {0.125f, 1, 2, "0.13"},  {0.994f, 1, 2, "0.99"},
        {0.995f, 1, 2, "1.00"}, {0.9999f, 1, 2, "1.00"}, {-0.5f, 1, 2, "-.50"},
    };
    expectFields(cases);
}

TEST(FormatField, FillsTheFourPlaceReadoutField) {
    // The sign uses up an integer place: -999.5 just fills four, while -1000 needs five and
    // overflows.
    const FieldCase cases[] = {
        {0.0f, 4, 2, "   0.00"},      {0.5f, 4, 2, "   0.50"},     {-0.5f, 4, 2, "  -0.50"},
        {-0.001f, 4, 2, "  -0.00"},   {12.345f, 4, 2, "  12.35"},  {-3.5f, 4, 2, "  -3.50"},
        {49.999f, 4, 2, "  50.00"},   {100.0f, 4, 2, " 100.00"},   {-999.5f, 4, 2, "-999.50"},
        {9999.99f, 4, 2, "9999.99"},  {-1000.0f, 4, 2, "%-1000.00"}, {9.999f, 4, 2, "  10.00"},
    };
    expectFields(cases);
}

// Halves go away from zero, not to the even neighbour, so 12.5 becomes 13 and 0.5 becomes 1. A
// field without decimals still prints its point.
TEST(FormatField, RoundsTheDecimalStringOfTheHeldBinaryValue) {
    // 1.005 and 0.015 are held just below their halves, 0.125 exactly on one.
    const FieldCase cases[] = {
        {1.005f, 1, 2, "1.00"},
        {0.015f, 1, 2, "0.01"},
        {0.005f, 4, 2, "   0.00"},
        {0.125f, 4, 2, "   0.13"},
        {999.995f, 4, 2, " 999.99"},
        {12.5f, 2, 0, "13."},
        {0.5f, 2, 0, " 1."},
        {0.4f, 2, 0, " 0."},
        {-0.4f, 2, 0, "-0."},
        {0.5f, 1, 5, "0.50000"},
    };
    expectFields(cases);
}

// Rounding once, straight to 15 decimals, would turn ...698486 into ...698; only the two steps in
// this order give ...699. Places beyond the sixteenth digit are filled with zeros.
TEST(FormatField, RoundsAtTheSixteenthSignificantDigitBeforeCuttingTheDecimals) {
    // 0.500001728534698486...: the 16-digit string ends in ...6985, which then rounds up at 15 decimals.
    // 0.1 is held as 0.100000001490116119...: only its first 16 digits are shown.
    const FieldCase cases[] = {
        {fromBits(0x3F00001D), 1, 15, "0.500001728534699"},
        {0.1f, 1, 18, "0.100000001490116100"},
    };
    expectFields(cases);
}

// Whether a value fits is decided on its rounded digits: 99.5 has two integer digits, but 100
// needs three.
TEST(FormatField, CountsIntegerDigitsAfterRounding) {
    const FieldCase cases[] = {
        {9999.995f, 4, 2, "%10000.00"},
        {-9999.995f, 4, 2, "%-10000.00"},
        {99.5f, 2, 0, "%100."},
    };
    expectFields(cases);
}

// 12345678 has eight digits for four places, exactly four too many, and is still written out. A
// zero before the point is optional, so 0.5 fits a field with no integer places, but the sign of
// -0.5 does not.
TEST(FormatField, OverflowsToPercentWithAllDigitsForUpToFourExtraPlaces) {
    const FieldCase cases[] = {
        {12345678.0f, 4, 2, "%12345678.00"},
        {-1234567.0f, 4, 2, "%-1234567.00"},
        {-0.5f, 0, 2, "%-.50"},
        {1.5f, 0, 2, "%1.50"},
        {0.5f, 0, 2, ".50"},
        {-12.0f, 1, 2, "%-12.00"},
    };
    expectFields(cases);
}

// The sign counts here too: -12345678 needs nine places and turns exponential, while 12345678
// above does not. The field's decimals carry over to the mantissa, and a mantissa that rounds up
// to 10 raises the exponent, so 9.9999e10 gives 1.00E+11.
TEST(FormatField, TurnsExponentialBeyondFourExtraPlaces) {
    const FieldCase cases[] = {
        {123456789.0f, 4, 2, "%1.23E+08"},
        {-12345678.0f, 4, 2, "%-1.23E+07"},
        {1e10f, 4, 2, "%1.00E+10"},
        {9.9999e10f, 4, 2, "%1.00E+11"},
        {123456789.0f, 4, 4, "%1.2346E+08"},
        {1e6f, 1, 0, "%1.E+06"},
        {std::numeric_limits<float>::max(), 4, 2, "%3.40E+38"},
    };
    expectFields(cases);
}

// Both negative values have their sign bit set; only a comparison with zero tells them apart.
TEST(FormatField, GivesNegativeZeroNoSignButKeepsTheSignOfTinyNegatives) {
    const float smallest = std::numeric_limits<float>::denorm_min();
    const FieldCase cases[] = {
        {-0.0f, 4, 2, "   0.00"},
        {-0.0f, 1, 2, "0.00"},
        {smallest, 4, 2, "   0.00"},
        {-smallest, 4, 2, "  -0.00"},
        {-smallest, 1, 2, "-.00"},
    };
    expectFields(cases);
}

TEST(FormatField, ShowsValuesThatAreNotFiniteAsPercentForms) {
    const FieldCase cases[] = {
        {std::numeric_limits<float>::quiet_NaN(), 4, 2, "%NaN"},
        {-std::numeric_limits<float>::quiet_NaN(), 1, 2, "%NaN"},
        {std::numeric_limits<float>::infinity(), 4, 2, "%Inf"},
        {-std::numeric_limits<float>::infinity(), 4, 2, "%-Inf"},
    };
    expectFields(cases);
}

TEST(FormatField, FillsTheProgramTemplatesIntoWholeLines) {
    struct Case {
        std::string_view numericTemplate;
        float value;
        std::string_view line;
    };
    // The minus in "(v =-#.##c)" is fixed text and appears for a positive value as well. An
    // overflowing number pushes the rest of the line along: -1000 takes nine characters instead of
    // seven.
    const Case cases[] = {
        {"(v = #.##c)", 0.5f, "(v = 0.50c)"},
        {"(v = #.##c)", 0.9999f, "(v = 1.00c)"},
        {"(v = #.##c)", -0.5f, "(v = -.50c)"},
        {"(v =-#.##c)", 0.5f, "(v =-0.50c)"},
        {"  time:####.## Ys", 12.345f, "  time:  12.35 Ys"},
        {"  dist':####.## LYs>", -3.5f, "  dist':  -3.50 LYs>"},
        {"< dist:####.## LYs", 0.0f, "< dist:   0.00 LYs"},
        {"  time':####.## Ys", -1000.0f, "  time':%-1000.00 Ys"},
    };
    for (const Case& c : cases) EXPECT_EQ(filled(c.numericTemplate, c.value), c.line) << c.numericTemplate;
}
