/*
 * Draws the clock hands, distance bars and dials of a scene at half light speed and reads single
 * pixels back to check them. The fixture's helpers write the four clock times and four colours
 * straight into the scene state, and the drawing functions turn that state into pixels. Expected
 * places are given in world coordinates and mapped through the screen's own window, so the checks
 * follow whatever scale that window has. Clock centres stand at x = -200 and 200 on the two row
 * heights of the state, and the bars rise at x = -280 and 280.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "scene/clocks.h"
#include "screen/graphics.h"
#include "screen/text.h"
#include "support/harness.h"

namespace {
struct Clocks : ::testing::Test {
    // Has to stay the first member: the three references below bind to parts of it, and members
    // are initialised in the order they are declared.
    Harness h{0.5f};
    SceneState& s = h.state;
    Screen& screen = h.screen;
    const Raster& raster = h.screen.raster;

    std::uint8_t atWorld(float x, float y) {
        const Pixel p = worldToPixel(screen.window, x, y);
        return raster.at(p.x, p.y);
    }
    void setTimes(float t) { s.leftTopTime = s.leftBottomTime = s.rightTopTime = s.rightBottomTime = t; }
    void setColours(float c) { s.leftTopColour = s.leftBottomColour = s.rightTopColour = s.rightBottomColour = c; }
    bool allBlank() {
        for (std::uint8_t p : raster.pixels())
            if (p) return false;
        return true;
    }
};
}  // namespace

TEST_F(Clocks, HandTipPointsRightUpAndLeftForZeroFiftyAndHundred) {
    struct Case {
        float time, dx, dy;
    };
    // The hand's angle is pi * time / 100, so the range 0 to 100 covers half a turn: 50 puts the
    // tip 30 above the centre and 100 puts it 30 to the left.
    for (const Case& c : {Case{0, 30, 0}, Case{50, 0, 30}, Case{100, -30, 0}}) {
        clearScreen(screen);
        setTimes(c.time);
        setColours(14);
        drawClockHands(s, screen);
        for (float cx : {-200.0f, 200.0f})
            for (float cy : {s.topRowY, s.bottomRowY}) {
                EXPECT_EQ(14, atWorld(cx + c.dx, cy + c.dy)) << c.time << " at " << cx << "," << cy;
                EXPECT_EQ(14, atWorld(cx, cy));
                // 1.2 times the hand is 36 from the centre, past the tip but still inside the dial
                // radius of 40.
                EXPECT_EQ(0, atWorld(cx + c.dx * 1.2f, cy + c.dy * 1.2f)) << "hand longer than 30 at " << c.time;
            }
    }
}

TEST_F(Clocks, EraseRemovesExactlyTheHands) {
    setColours(7);
    setTimes(37.5f);
    s.leftDistance = 10;
    s.rightDistance = -10;
    drawClockHands(s, screen);
    // A real copy, because `raster` is a reference that keeps following the screen through the
    // calls below.
    const Raster withHands = raster;
    eraseClockHands(s, screen);
    clearScreen(screen);
    drawClockHands(s, screen);
    eraseClockHands(s, screen);
    // What is left is the two bars alone: nothing at the clock centres.
    EXPECT_EQ(0, atWorld(-200, s.topRowY));
    EXPECT_EQ(0, atWorld(200, s.bottomRowY));
    EXPECT_EQ(7, atWorld(-280, s.bottomRowY + 1));
    // The bars stand in both pictures, so the hands have to account for the difference.
    EXPECT_NE(withHands, raster);
}

TEST_F(Clocks, LeftBarAtDistanceZeroIsWhollyBlank) {
    setColours(7);
    s.leftDistance = 0;
    s.rightDistance = 0;
    drawClockHands(s, screen);
    const Pixel foot = worldToPixel(screen.window, -280, s.bottomRowY);
    const Pixel top = worldToPixel(screen.window, -280, s.topRowY);
    // World y grows upwards while pixel rows grow downwards, so the higher end has the smaller row
    // number and the loop runs from top to foot.
    for (int y = top.y; y <= foot.y; ++y) EXPECT_EQ(0, raster.at(foot.x, y)) << y;
}

TEST_F(Clocks, BarsGrowWithDistanceAndTheRightFootIsAlwaysBlank) {
    setColours(7);
    s.rightTopColour = 6;
    s.rightBottomColour = 13;  // a turn-around: the contracted segment in TravTwin's colour
    // The distances ascend because the screen is not cleared between them: no earlier bar is
    // taller than the one being checked. 21.650635 is 25 * sqrt(1 - 0.5 * 0.5), the contracted
    // distance.
    for (float distance : {0.0f, 5.0f, 12.5f, 21.650635f, 25.0f}) {
        s.leftDistance = distance;
        s.rightDistance = -distance;
        drawClockHands(s, screen);
        const Pixel foot = worldToPixel(screen.window, 280, s.bottomRowY);
        EXPECT_EQ(0, raster.at(foot.x, foot.y)) << distance;
        // Drawing ends with the current position on the right foot, the same pixel that is
        // blanked.
        EXPECT_EQ(foot.x, screen.position.px);
        EXPECT_EQ(foot.y, screen.position.py);
        // The height is linear in the distance: 0 gives the lower row, 12.5 of 25 the middle and
        // 25 the upper row.
        const float barTop = static_cast<float>(distance * (double{s.topRowY} - s.bottomRowY) / s.maxDistance +
                                                s.bottomRowY);
        const Pixel leftTop = worldToPixel(screen.window, -280, barTop);
        if (distance > 0) {
            EXPECT_EQ(7, raster.at(leftTop.x, leftTop.y + 1)) << distance;
            EXPECT_EQ(0, raster.at(leftTop.x, leftTop.y)) << "the bar's end pixel is blanked, " << distance;
            const Pixel rightTop = worldToPixel(screen.window, 280, barTop);
            EXPECT_EQ(6, raster.at(rightTop.x, rightTop.y + 1)) << distance;
        }
        EXPECT_EQ(0, raster.at(leftTop.x, leftTop.y - 1)) << distance;
    }
    // Near the foot of the right bar at full distance the rest is magenta.
    const Pixel nearFoot = worldToPixel(screen.window, 280, s.bottomRowY + 3);
    EXPECT_EQ(13, raster.at(nearFoot.x, nearFoot.y));
}

TEST_F(Clocks, DistanceBeyondTheTurnAroundLeavesNoOvershootOnTheLeft) {
    setColours(7);
    s.leftDistance = 40;  // beyond maxDistance 25
    s.rightDistance = -40;
    drawClockHands(s, screen);
    const Pixel top = worldToPixel(screen.window, -280, s.topRowY);
    // Unlimited, a distance of 40 would reach 40 / 25 = 1.6 times the full height; the bar has to
    // end at the upper row instead.
    for (int y = 0; y < top.y; ++y) EXPECT_EQ(0, raster.at(top.x, y)) << y;
    EXPECT_EQ(7, raster.at(top.x, top.y + 1));
}

TEST_F(Clocks, DialsShowThePhasesInTheirColours) {
    drawDials(s, screen);
    // The colour found on the circle's pixels next to the ideal point at that angle (0 if none is set).
    auto onDial = [&](float cx, float cy, double angle) -> int {
        const Pixel p = worldToPixel(screen.window, static_cast<float>(cx + 40 * std::cos(angle)),
                                     static_cast<float>(cy + 40 * std::sin(angle)));
        // Rounding can move a circle pixel by one from the ideal point, so the 3 by 3 block around
        // it is searched and the first set pixel decides.
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (int c = raster.at(p.x + dx, p.y + dy)) return c;
        return 0;
    };
    const double pi = s.pi;
    EXPECT_EQ(7, onDial(-200, s.topRowY, pi / 2));
    EXPECT_EQ(13, onDial(-200, s.bottomRowY, pi / 2)) << "the turn-around arc is drawn over the lower-left dial";
    EXPECT_EQ(7, onDial(-200, s.bottomRowY, 0.2));
    for (float cy : {s.topRowY, s.bottomRowY}) {
        // TravTwin's whole trip ends at the angle pi / gamma, about 2.72 at this speed. A quarter
        // of it lies in the out-trip and three quarters in the back-trip, while pi - 0.1, about
        // 3.04, lies beyond its end.
        EXPECT_EQ(6, onDial(200, cy, 0.5 * pi / s.gamma / 2));
        EXPECT_EQ(2, onDial(200, cy, 0.75 * pi / s.gamma));
        EXPECT_EQ(0, onDial(200, cy, pi - 0.1)) << "the right dials stay blank beyond TravTwin's whole trip";
        EXPECT_EQ(0, atWorld(200, cy - 40));
    }
}

