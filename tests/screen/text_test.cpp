/*
 * Checks text on a raster of 30 rows by 80 columns, counted from 1, with cells 8 pixels wide and
 * 16 high. setTextCursor and setTextColour set the state in screen.text; the print functions paint
 * from there and move the cursor, and the tests read back both cursor and pixels. printLine ends
 * with a line break and printPrompt does not. The later tests cover which pixels a print marks as
 * changed, and repainting a cell that was drawn over since its last print.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/scripted/scripted_platform.h"
#include "screen/program_end.h"
#include "screen/screen.h"
#include "screen/text.h"
#include "support/cells.h"

namespace {
struct TextScreen : ::testing::Test {
    ScriptedPlatform platform;
    // Has to stay below platform: members are built in order of declaration, and screen is
    // constructed from it.
    Screen screen{platform};
    void SetUp() override { setGraphicsMode(screen); }
    void expectCursor(int row, int column) {
        EXPECT_EQ(row, screen.text.row);
        EXPECT_EQ(column, screen.text.column);
    }
};
}  // namespace

TEST_F(TextScreen, PrintLineAfterClearPaintsTheTopLeftCellAndMovesDown) {
    // Moves away from the top left, so that the X in cell (1, 1) proves clearScreen brought the
    // cursor back.
    setTextCursor(screen, 10, 10);
    clearScreen(screen);
    printLine(screen, "X");
    EXPECT_TRUE(cellShows(screen.raster, 1, 1, 'X', 15));
    expectCursor(2, 1);
}

TEST_F(TextScreen, EmptyLineOnlyMovesTheCursorDown) {
    setTextCursor(screen, 5, 1);
    printLine(screen, "");
    expectCursor(6, 1);
    EXPECT_TRUE(rowBlank(screen.raster, 5));
}

// Only rows 1 to 29 scroll. A break on either of the last two rows moves row 2 to row 1 and row 29
// to row 28, blanks row 29 and leaves the cursor there, while row 30 stays as it is.
TEST_F(TextScreen, LineBreakOnRows29And30ScrollsRowsUpAndKeepsRow30) {
    for (int startRow : {29, 30}) {
        clearScreen(screen);
        setTextCursor(screen, 2, 1);
        printPrompt(screen, "two");
        setTextCursor(screen, 29, 1);
        printPrompt(screen, "last");
        setTextCursor(screen, 30, 1);
        // printPrompt is needed for this setup: the line break of printLine would already scroll
        // the screen.
        printPrompt(screen, "thirty");
        setTextCursor(screen, startRow, 1);
        printLine(screen, "");
        EXPECT_TRUE(textShows(screen.raster, 1, 1, "two", 15)) << startRow;
        EXPECT_TRUE(textShows(screen.raster, 28, 1, "last", 15)) << startRow;
        EXPECT_TRUE(rowBlank(screen.raster, 29)) << startRow;
        EXPECT_TRUE(textShows(screen.raster, 30, 1, "thirty", 15)) << startRow;
        expectCursor(29, 1);
    }
}

TEST_F(TextScreen, ScrollingMovesGraphicsWithTheText) {
    // This is the fourth pixel row of text row 6; scrolling by one text row moves it up 16 pixels,
    // to the same place in row 5.
    screen.raster.set(100, 16 * 5 + 3, 13);
    setTextCursor(screen, 29, 1);
    lineBreak(screen);
    EXPECT_EQ(13, screen.raster.at(100, 16 * 4 + 3));
    EXPECT_EQ(0, screen.raster.at(100, 16 * 5 + 3));
}

TEST_F(TextScreen, LineThatFitsTheRestOfTheRowStaysOnItElseBreaksFirst) {
    // From column 55 there are 26 columns left. These 23 characters end at column 77, while the 30
    // below do not fit and move to the next row as a whole instead of being split at the edge.
    const std::string fits(23, 'a');
    setTextCursor(screen, 3, 55);
    printLine(screen, fits);
    EXPECT_TRUE(textShows(screen.raster, 3, 55, fits, 15));
    EXPECT_TRUE(rowBlank(screen.raster, 3, 78, 80));
    expectCursor(4, 1);

    const std::string tooLong(30, 'b');
    setTextCursor(screen, 6, 55);
    printLine(screen, tooLong);
    EXPECT_TRUE(rowBlank(screen.raster, 6));
    EXPECT_TRUE(textShows(screen.raster, 7, 1, tooLong, 15));
    expectCursor(8, 1);
}

// Filling column 80 must not break the line by itself, or the break of printLine would come on top
// of it and leave the cursor on row 6.
TEST_F(TextScreen, FullRowThenBreakMovesExactlyOneRow) {
    setTextCursor(screen, 4, 1);
    printLine(screen, std::string(80, 'z'));
    expectCursor(5, 1);
    EXPECT_TRUE(cellShows(screen.raster, 4, 80, 'z', 15));
}

TEST_F(TextScreen, TemplateFillsItsFieldAndBreaksTheLine) {
    setTextColour(screen, 11);
    setTextCursor(screen, 3, 35);
    // 0.9999 rounds to 1.00, and the 11 characters fill columns 35 to 45, so the row must be blank
    // from column 46 on.
    printWithTemplate(screen, "(v = #.##c)", 0.9999f);
    EXPECT_TRUE(textShows(screen.raster, 3, 35, "(v = 1.00c)", 11));
    EXPECT_TRUE(rowBlank(screen.raster, 3, 46, 80));
    expectCursor(4, 1);

    setTextCursor(screen, 10, 1);
    printWithTemplate(screen, "< dist:####.## LYs", 0);
    EXPECT_TRUE(textShows(screen.raster, 10, 1, "< dist:   0.00 LYs", 11));
    EXPECT_TRUE(rowBlank(screen.raster, 10, 19, 80));
}

TEST_F(TextScreen, PrintedSpaceBlanksItsWholeCell) {
    // Colours the first two cells of the row. The space must clear the first one to colour 0
    // without touching pixel column 8, where the second begins.
    screen.raster.fillRect(0, 0, 16, 16, 4);
    printLine(screen, " ");
    EXPECT_TRUE(rowBlank(screen.raster, 1, 1, 1));
    EXPECT_EQ(4, screen.raster.at(8, 0));
}

// The window compares and sends only what changed: a read-out printed each
// frame must not claim the whole width of its rows, nor its digits that stay.
TEST_F(TextScreen, PrintedCellsMarkOnlyTheirOwnColumnsAndOnlyWhereTheyChange) {
    screen.raster.clearDirty();
    setTextCursor(screen, 3, 5);
    printPrompt(screen, "AB");
    // Collects the rows with changed columns and fails for each one whose range leaves first to
    // last.
    const auto changedRowsIn = [&](int first, int last) {
        std::vector<int> rows;
        for (int y = 0; y < Raster::height; ++y) {
            const Raster::ColumnRange changed = screen.raster.changedColumns(y);
            if (changed.empty()) continue;
            EXPECT_GE(changed.first, first) << "row " << y;
            EXPECT_LE(changed.last, last) << "row " << y;
            rows.push_back(y);
        }
        return rows;
    };
    // Columns 5 and 6 cover pixels 32 to 47, and text row 3 happens to cover the same numbers
    // downwards.
    const std::vector<int> firstPrint = changedRowsIn(32, 47);
    // Without this, the loop below would pass even if the print had marked nothing.
    ASSERT_FALSE(firstPrint.empty());
    for (const int y : firstPrint) EXPECT_TRUE(y >= 32 && y < 48) << "row " << y;

    screen.raster.clearDirty();
    setTextCursor(screen, 3, 5);
    printPrompt(screen, "AB");
    // Printing the same text again changes no column, yet the rows still count as drawn on, as the
    // two lines below expect.
    EXPECT_TRUE(changedRowsIn(0, -1).empty());
    EXPECT_EQ(32, screen.raster.dirtyRows().first);
    EXPECT_EQ(47, screen.raster.dirtyRows().last);

    screen.raster.clearDirty();
    setTextCursor(screen, 3, 5);
    printPrompt(screen, "AC");
    // Only B turned into C, so the marks must stay within the second cell, pixels 40 to 47; the A
    // before it is unchanged.
    EXPECT_FALSE(changedRowsIn(40, 47).empty());
}

TEST_F(TextScreen, ColourChangeLeavesPrintedTextAlone) {
    setTextColour(screen, 2);
    printLine(screen, "green");
    setTextColour(screen, 14);
    printLine(screen, "yellow");
    EXPECT_TRUE(textShows(screen.raster, 1, 1, "green", 2));
    EXPECT_TRUE(textShows(screen.raster, 2, 1, "yellow", 14));
}

TEST_F(TextScreen, ClearScreenResetsCursorAndGraphicsPositionButKeepsColour) {
    setTextColour(screen, 6);
    setTextCursor(screen, 12, 40);
    printLine(screen, "text");
    clearScreen(screen);
    // Steps of 7 and 5 share no factor with the cell size of 16 by 8, so the samples reach every
    // pixel row and column of a cell without reading the whole raster.
    for (int y = 0; y < Raster::height; y += 7)
        for (int x = 0; x < Raster::width; x += 5) ASSERT_EQ(0, screen.raster.at(x, y));
    expectCursor(1, 1);
    EXPECT_EQ(6, screen.text.colour);
    // The graphics position goes to the middle of the 640 by 480 raster.
    EXPECT_EQ(320, screen.position.px);
    EXPECT_EQ(240, screen.position.py);
}

TEST_F(TextScreen, OutOfRangeCursorOrColourIsRefused) {
    struct Case {
        const char* name;
        void (*call)(Screen&);
    };
    // Each value lies one step outside its range: rows 1 to 30, columns 1 to 80, colours 0 to 15.
    const Case cases[] = {
        {"row 0", [](Screen& s) { setTextCursor(s, 0, 1); }},
        {"row 31", [](Screen& s) { setTextCursor(s, 31, 1); }},
        {"column 0", [](Screen& s) { setTextCursor(s, 1, 0); }},
        {"column 81", [](Screen& s) { setTextCursor(s, 1, 81); }},
        {"colour -1", [](Screen& s) { setTextColour(s, -1); }},
        {"colour 16", [](Screen& s) { setTextColour(s, 16); }},
    };
    setTextCursor(screen, 4, 9);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.call(screen);
            ADD_FAILURE() << "accepted";
        } catch (const StopWithMessage& stop) {
            EXPECT_STREQ("Illegal function call", stop.message);
            EXPECT_EQ(1, stop.exitStatus);
        }
        // The refusal must come before anything is stored: after each case the cursor and the
        // colour are still those set before the loop.
        expectCursor(4, 9);
        EXPECT_EQ(15, screen.text.colour);
    }
}

// Tests the helpers from cells.h, since a failure message is only useful if it shows what is
// really on the row.
TEST_F(TextScreen, ACellCheckThatFailsTellsWhatTheRowShows) {
    setTextCursor(screen, 5, 3);
    setTextColour(screen, 14);
    printLine(screen, "HELLO");
    const testing::AssertionResult wrongText = textShows(screen.raster, 5, 3, "HELLX", 14);
    ASSERT_FALSE(wrongText);
    const std::string message = wrongText.message();
    // The message quotes the full row: 2 blanks, 5 letters and 73 blanks make 80 columns.
    EXPECT_NE(std::string::npos, message.find("\"  HELLO" + std::string(73, ' ') + "\"")) << message;
    // A second line gives the colour of each cell, with e for 14 and a dot for a blank.
    EXPECT_NE(std::string::npos, message.find(".." + std::string(5, 'e') + std::string(73, '.'))) << message;
    EXPECT_FALSE(rowBlank(screen.raster, 5));
    // The letter is right but was printed in 14, so a check for 15 must fail.
    EXPECT_FALSE(cellShows(screen.raster, 5, 3, 'H', 15));
}

// A cell printed again as it stands is skipped: whatever else drew on it since
// must make the next print paint it again.
TEST_F(TextScreen, ACellDrawnOverSinceItWasPrintedIsPaintedAgainByTheSamePrint) {
    struct Case {
        const char* name;
        // One of the cases captures line, which a plain function pointer could not hold.
        std::function<void(Screen&)> drawOver;
    };
    // Cell (3, 5) spans pixels 32..39 of rows 32..47; row 4 below it scrolls into it.
    const std::vector<std::uint8_t> line(8, 2);
    // Each case reaches the cell by another way of drawing, because any of them could leave the
    // record of the printed cell out of date. Some touch very little: the rectangle from (30, 46)
    // overlaps only columns 32 and 33 of rows 46 and 47, and mutableRect writes just the cell's
    // last pixel.
    const Case cases[] = {
        {"one pixel", [](Screen& s) { s.raster.set(35, 40, 9); }},
        {"a rectangle over part of it", [](Screen& s) { s.raster.fillRect(30, 46, 4, 5, 9); }},
        {"a run of pixels", [&](Screen& s) { s.raster.writeRun(32, 32, line.data(), 8); }},
        {"a rectangle written straight", [](Screen& s) { s.raster.mutableRect(39, 47, 1, 1)[0] = 9; }},
        {"rows moved onto it", [](Screen& s) { s.raster.moveRows(40, 300, 3); }},
        {"a whole row replaced", [](Screen& s) { s.raster.mutableRow(33)[36] = 9; }},
        {"another character printed there", [](Screen& s) {
             setTextCursor(s, 3, 5);
             printPrompt(s, "B");
         }},
        {"the same character in another colour", [](Screen& s) {
             setTextColour(s, 4);
             setTextCursor(s, 3, 5);
             printPrompt(s, "A");
             // The loop prints A again in the current colour and expects 15. clearScreen keeps the
             // colour, so leaving 4 set would also affect any case added after this one.
             setTextColour(s, 15);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a blank raster and a fresh A, so nothing drawn by the case before
        // it can affect the result.
        clearScreen(screen);
        setTextCursor(screen, 3, 5);
        printPrompt(screen, "A");
        c.drawOver(screen);
        setTextCursor(screen, 3, 5);
        printPrompt(screen, "A");
        EXPECT_TRUE(cellShows(screen.raster, 3, 5, 'A', 15));
    }
}
