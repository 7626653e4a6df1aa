/*
 * Tests convertLine, which reads a typed line as a single-precision number or reports an overflow
 * or a request to type it again. Expected numbers are given as bit patterns and compared exactly;
 * for the other two results the value is not looked at. A final test feeds in random lines and
 * requires that whatever counts as a number is finite.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "screen/number_conversion.h"

namespace {
using Result = Conversion::Result;

// Comparing bits instead of values tells -0 from 0, which compare equal as floats. As an example,
// 0x3F000000 is 0.5.
struct NumberCase {
    std::string line;
    std::uint32_t bits;
};

void expectNumbers(const std::vector<NumberCase>& cases) {
    for (const NumberCase& c : cases) {
        const Conversion conversion = convertLine(c.line);
        // Ends the table at the first line that is not a number, before its value is looked at.
        ASSERT_EQ(conversion.result, Result::Number) << '"' << c.line << '"';
        EXPECT_EQ(std::bit_cast<std::uint32_t>(conversion.value), c.bits) << '"' << c.line << '"';
    }
}

void expectResult(const std::vector<std::string>& lines, Result expected) {
    for (const std::string& line : lines) EXPECT_EQ(convertLine(line).result, expected) << '"' << line << '"';
}
}  // namespace

TEST(ConvertLine, ReadsDecimalNumbersBetweenBlanks) {
    expectNumbers({
        {"0.5", 0x3F000000},
        {" 0.5 ", 0x3F000000},
        {"\t0.5\n", 0x3F000000},
        {".5", 0x3F000000},
        {"+.5", 0x3F000000},
        {"5.", 0x40A00000},
        {"5", 0x40A00000},
        {"+5", 0x40A00000},
        {"-2.5", 0xC0200000},
        {"0.1", 0x3DCCCCCD},
        {"+.1", 0x3DCCCCCD},
        {"0.9999", 0x3F7FF972},
        {"000000000000000000000000000000000000000000001", 0x3F800000},
    });
}

TEST(ConvertLine, GivesZeroForABlankLine) {
    expectNumbers({
        {"", 0x00000000},
        {"   ", 0x00000000},
        {" \t\n ", 0x00000000},
    });
}

TEST(ConvertLine, ReadsExponentsMarkedWithEOrD) {
    // E and D, in either case, mean the same power of ten: -25D-2 is -0.25. Zero digits stay zero
    // under a huge exponent instead of overflowing.
    expectNumbers({
        {"1E3", 0x447A0000},
        {"1e3", 0x447A0000},
        {"1D3", 0x447A0000},
        {"1d+3", 0x447A0000},
        {"10000e-1", 0x447A0000},
        {".1E4", 0x447A0000},
        {"2.5E-1", 0x3E800000},
        {"-25D-2", 0xBE800000},
        {"0e99999999999999999999", 0x00000000},
    });
}

TEST(ConvertLine, RoundsTheDecimalTextStraightToSinglePrecision) {
    // 1 + 2^-24 lies halfway between two floats; anything above it must round up,
    // which a detour through double would lose.
    expectNumbers({
        {"1.000000059604644775390625", 0x3F800000},
        {"1.00000005960464477539062500001", 0x3F800001},
        {"3.4028235e38", 0x7F7FFFFF},
        {"340282356779733661637539395458142568447", 0x7F7FFFFF},
        {"1e-45", 0x00000001},
        {"7.1e-46", 0x00000001},
    });
}

TEST(ConvertLine, KeepsTheSignOfZeroAndOfUnderflow) {
    expectNumbers({
        {"-0", 0x80000000},
        {"-0.0e5", 0x80000000},
        {"7e-46", 0x00000000},
        {"1e-50", 0x00000000},
        {"-1e-50", 0x80000000},
        {"1e-99999999999999999999", 0x00000000},
        {"0.0000000000000000000000000000000000000000000000000000001", 0x00000000},
    });
}

TEST(ConvertLine, ReportsOverflowBeyondSinglePrecision) {
    // The size of the whole number decides, not the exponent alone: 0.0000000001e49 is 1e39 and
    // too large.
    expectResult(
        {
            "1E39",
            "-1e39",
            "1e400",
            "1D39",
            "3.4028236e38",
            "0.0000000001e49",
            "1e99999999999999999999",
            "1" + std::string(60, '0'),
        },
        Result::Overflow);
}

TEST(ConvertLine, AsksForARedoWhenTheLineIsNotOneNumber) {
    // "\r" is not among the blanks that may surround a number, unlike tab and newline, and blanks
    // inside a number are refused too.
    expectResult(
        {
            "0.5x", "0,5",  "abc",  ".",     "-",   "+",    "+-1",  "--1",  "1e",  "1e+",  "E5", ".e1",
            "1 2",  "1..2", "1.2.3", "0x10", "&H10", "5!",   "5#",   "1e5.5", "- 1", "1 e5", "\x01",
            "1\r",  std::string("1\0", 2), "\xff\xfe", "1 ,",
        },
        Result::Redo);
}

TEST(ConvertLine, SurvivesArbitraryBytes) {
    std::mt19937 random(4711);
    const std::string alphabet = "0123456789+-.eEdD \t\n,x";
    for (int round = 0; round < 20000; ++round) {
        std::string line(random() % 256, '\0');
        // Even rounds draw from characters that occur in numbers, so some lines get past the first
        // checks; odd rounds use arbitrary bytes.
        const bool fromAlphabet = round % 2 == 0;
        for (char& c : line) {
            c = fromAlphabet ? alphabet[random() % alphabet.size()] : static_cast<char>(random() % 256);
        }
        const Conversion conversion = convertLine(line);
        if (conversion.result == Result::Number) {
            // A value too large for a float must come back as Overflow, never as a Number holding
            // infinity.
            ASSERT_TRUE(std::isfinite(conversion.value));
        }
    }
}
