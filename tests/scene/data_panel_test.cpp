/*
 * Prints the header and the data panel from a prepared scene state and compares the text cells on
 * the raster with the expected row, column, wording and colour. Each test changes a few fields
 * after SetUp has filled in titles and colours, prints, and hands a list of read-outs to the
 * fixture's shared check.
 */
#include <gtest/gtest.h>

#include "scene/data_panel.h"
#include "support/cells.h"
#include "support/harness.h"

namespace {
struct Panel : ::testing::Test {
    Harness h{0.5f};
    SceneState& s = h.state;
    const Raster& raster = h.screen.raster;

    void SetUp() override {
        s.leftTitle = "1: OBSERVATION HOMETWIN";
        s.rightTitle = "(corresp. data TravTwin)";
        s.leftTopColour = 7;
        s.leftBottomColour = 7;
        s.rightTopColour = 6;
        s.rightBottomColour = 6;
    }

    struct ReadOut {
        int row, column;
        const char* text;
        int colour;
    };
    // Each text is compared with its padding and unit, so a number that shifts by one cell fails
    // as surely as a wrong digit.
    void expectShown(std::initializer_list<ReadOut> readOuts) const {
        for (const ReadOut& r : readOuts) EXPECT_TRUE(textShows(raster, r.row, r.column, r.text, r.colour));
    }
};
}  // namespace

TEST_F(Panel, HeaderShowsTheSpeedThroughItsTemplate) {
    struct Case {
        float beta;
        const char* headerTemplate;
        const char* shown;
    };
    // The template fixes two decimals, so 0.9999 is rounded up to 1.00, and a minus sign standing
    // in the template is kept in front of the number.
    for (const Case& c : {Case{0.9999f, "(v = #.##c)", "(v = 1.00c)"}, Case{0.1f, "(v = #.##c)", "(v = 0.10c)"},
                          Case{0.5f, "(v =-#.##c)", "(v =-0.50c)"}}) {
        s.beta = c.beta;
        // Filling with colour 5 first makes the blank-row check meaningful: row 1 can be blank
        // afterwards only if the header call has cleared it.
        h.screen.raster.fill(5);
        drawObservationHeader(s, h.screen, c.headerTemplate);
        EXPECT_TRUE(textShows(raster, 3, 35, c.shown, 11)) << c.shown;
        EXPECT_TRUE(rowBlank(raster, 1)) << "the header clears the screen first";
    }
}

TEST_F(Panel, ReadOutsStandAtTheirRowsAndColumns) {
    s.leftTopTime = 12.345f;
    s.leftDistance = 5;
    s.leftBottomTime = 8.6602545f;
    s.rightTopTime = 10;
    s.rightBottomTime = 43.30127f;
    s.rightDistance = -3.5f;
    printDataPanel(s, h.screen);
    expectShown({
        {3, 8, "1: OBSERVATION HOMETWIN", 7},
        {7, 8, "  time:  12.35 Ys", 7},
        {20, 8, "< dist:   5.00 LYs", 7},
        {22, 8, "  time:   8.66 Ys", 7},
        {3, 55, "(corresp. data TravTwin)", 6},
        {7, 55, "  time':  10.00 Ys", 6},
        {22, 55, "  time':  43.30 Ys", 6},
        {20, 55, "  dist':  -3.50 LYs>", 6},
    });
    EXPECT_EQ(6, h.screen.text.colour);
}

TEST_F(Panel, TurnAroundColoursOnlyTheLowerReadOuts) {
    s.rightBottomColour = 13;
    // On the left this reaches the time in row 22 alone. The distance in row 20 keeps the upper
    // colour 7, whereas on the right both lower read-outs turn to 13.
    s.leftBottomColour = 13;
    printDataPanel(s, h.screen);
    expectShown({
        {3, 55, "(corresp. data TravTwin)", 6},
        {7, 55, "  time':   0.00 Ys", 6},
        {22, 55, "  time':   0.00 Ys", 13},
        {20, 55, "  dist':   0.00 LYs>", 13},
        {7, 8, "  time:   0.00 Ys", 7},
        {20, 8, "< dist:   0.00 LYs", 7},
        {22, 8, "  time:   0.00 Ys", 13},
    });
}

TEST_F(Panel, ReprintLeavesNoTraceOfOldDigits) {
    // -999.50 fills all seven cells between the label and the unit, so any cell that the shorter
    // 1.00 failed to overwrite would show up.
    s.leftTopTime = -999.5f;
    s.rightDistance = -88.88f;
    printDataPanel(s, h.screen);
    s.leftTopTime = 1;
    s.rightDistance = 0;
    printDataPanel(s, h.screen);
    expectShown({{7, 8, "  time:   1.00 Ys", 7}, {20, 55, "  dist':   0.00 LYs>", 6}});
}
