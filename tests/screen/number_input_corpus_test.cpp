/*
 * Runs stored byte strings through numberInputProblem, then tests the checks themselves by handing
 * conversionProblem and editorProblem made-up results. All three answer with an empty string when
 * content and with a text otherwise, so the tables of wrong results expect a non-empty answer and
 * the tables of right ones an empty answer. Both kinds are needed: a check that complained about
 * everything, or about nothing, would still pass one of them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "screen/key_table.h"
#include "screen/line_editor.h"
#include "screen/number_conversion.h"
#include "support/number_checks.h"
#include "support/number_input_problem.h"

namespace {
const std::filesystem::path corpus = std::filesystem::path(TWIN_TEST_DATA_DIR) / ".." / "fuzz-corpus" / "number_input";
}  // namespace

// The fuzz target's seeds and every finding kept since, replayed without the fuzzer.
TEST(NumberInputCorpus, EveryKeptInputKeepsTheInvariants) {
    // An empty directory would let the loop below pass without checking anything, so one known
    // seed has to be there first.
    ASSERT_TRUE(std::filesystem::exists(corpus / "speed-half")) << corpus;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        std::ifstream in(entry.path(), std::ios::binary);
        // The parentheses around the first iterator keep this from being parsed as a function
        // declaration.
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ("", number_checks::numberInputProblem(bytes)) << entry.path().filename();
    }
}

TEST(NumberChecks, ConversionCheckCatchesWrongResults) {
    using Result = Conversion::Result;
    struct Case {
        const char* line;
        Conversion conversion;
    };
    // 1E39 lies above the largest float, about 3.4E38, so it must overflow, while 1e-50 is merely
    // too small and becomes zero. For -1e-50 that zero must be negative, and since -0.0f == 0.0f
    // holds, a plain comparison of values would not catch the last row.
    const Case wrong[] = {
        {"0.5x", {Result::Number, 0.5f}},   {"1E39", {Result::Number, 0}},
        {"0.5", {Result::Number, 0.4f}},    {"0.5", {Result::Redo, 0}},
        {" ", {Result::Number, -0.0f}},     {"1e-50", {Result::Overflow, 0}},
        {"\r1", {Result::Number, 1}},       {"1", {Result::Number, NAN}},
        {"1 2", {Result::Number, 1}},       {"-1e-50", {Result::Number, 0.0f}},
    };
    for (const Case& c : wrong) EXPECT_NE("", number_checks::conversionProblem(c.line, c.conversion)) << c.line;
    const Case right[] = {
        {"0.5x", {Result::Redo, 0}},       {"1E39", {Result::Overflow, 0}},   {" 0.5 ", {Result::Number, 0.5f}},
        {"", {Result::Number, 0}},         {"-1e-50", {Result::Number, -0.0f}}, {"1D2", {Result::Number, 100}},
    };
    for (const Case& c : right) EXPECT_EQ("", number_checks::conversionProblem(c.line, c.conversion)) << c.line;
}

TEST(NumberChecks, EditorCheckCatchesWrongEdits) {
    using Outcome = LineEditor::Outcome;
    using number_checks::EditorState;
    struct Case {
        const char* name;
        EditorState before;
        std::string key;
        Outcome outcome;
        EditorState after;
    };
    // The rows below write the end of this line as 255, so they depend on maxLength having that
    // value.
    const std::string full(LineEditor::maxLength, '1');
    const Case wrong[] = {
        {"character refused on a short line", {"12", 2}, "3", Outcome::Refused, {"12", 2}},
        {"overwrite inserted", {"12", 0}, "3", Outcome::Edited, {"312", 1}},
        {"line beyond 255", {full, 255, true}, "1", Outcome::Edited, {full + "1", 256, true}},
        {"position beyond the end", {"12", 2}, keys::right, Outcome::Edited, {"12", 3}},
        {"refused key changed the line", {"12", 2}, keys::up, Outcome::Refused, {"1", 1}},
        {"ENTER not finishing", {"12", 2}, keys::enter, Outcome::Edited, {"12", 2}},
        {"Ctrl+C not stopping", {"12", 2}, keys::ctrlC, Outcome::Refused, {"12", 2}},
        {"control character in the line", {"12", 2}, keys::tab, Outcome::Edited, {"12\t", 3}},
    };
    for (const Case& c : wrong)
        EXPECT_NE("", number_checks::editorProblem(c.before, c.key, c.outcome, c.after)) << c.name;
    // The third member of EditorState turns insertion on. Typing 3 at position 0 of 12 gives 312
    // with it and 32 without, which is why a full line can still be overwritten but not extended.
    const Case right[] = {
        {"overwrite", {"12", 0}, "3", Outcome::Edited, {"32", 1}},
        {"insert", {"12", 0, true}, "3", Outcome::Edited, {"312", 1, true}},
        {"full line refuses", {full, 255}, "1", Outcome::Refused, {full, 255}},
        {"full line still overwrites", {full, 0}, "2", Outcome::Edited, {"2" + full.substr(1), 1}},
        {"ENTER", {"12", 1}, keys::enter, Outcome::Finished, {"12", 1}},
        {"Ctrl+Break", {"12", 1}, keys::ctrlBreak, Outcome::Break, {"12", 1}},
    };
    for (const Case& c : right)
        EXPECT_EQ("", number_checks::editorProblem(c.before, c.key, c.outcome, c.after)) << c.name;
}
