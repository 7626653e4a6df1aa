#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "diagram/diagram.h"
#include "diagram/diagram_drawing.h"
#include "diagram/diagram_geometry.h"
#include "screen/graphics.h"
#include "screen/palette.h"
#include "screen/translation.h"
#include "support/diagram_run.h"

namespace {
using Picture = RecordedPicture;

std::vector<std::uint8_t> pixelsOf(const Diagram& diagram) {
    std::vector<std::uint8_t> pixels;
    pixels.reserve(Diagram::width * Diagram::height);
    for (int y = 0; y < Diagram::height; ++y) pixels.insert(pixels.end(), diagram.row(y), diagram.row(y) + Diagram::width);
    return pixels;
}

std::vector<std::uint8_t> drawnFresh(const Picture& p) {
    Diagram fresh;
    fresh.startTrip(p.state);
    fresh.showPicture(p.state, p.moment);
    return pixelsOf(fresh);
}

bool inside(const DiagramChange& c, int x, int y) {
    return x >= c.x && x < c.x + c.width && y >= c.y && y < c.y + c.height;
}

// The first pixel that differs between the two pictures and lies outside every changed area, or "".
std::string uncoveredDifference(const std::vector<std::uint8_t>& before, const Diagram& after) {
    const DiagramChange whole = after.changed();
    for (int y = 0; y < Diagram::height; ++y) {
        const std::uint8_t* was = &before[static_cast<std::size_t>(y * Diagram::width)];
        if (std::equal(was, was + Diagram::width, after.row(y))) continue;
        for (int x = 0; x < Diagram::width; ++x) {
            if (was[x] == after.at(x, y)) continue;
            bool covered = false;
            for (const DiagramChange& c : after.changedAreas()) covered = covered || inside(c, x, y);
            if (!covered || !inside(whole, x, y)) return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
        }
    }
    return "";
}

// Plays the pictures in the given order on one diagram; after each, what was
// drawn must be covered by the changed areas and, every `freshEvery` pictures,
// equal a diagram drawn fresh for that picture. Without markShown between
// some of the pictures the areas must add up.
void expectIncrementalEqualsFresh(const std::vector<Picture>& pictures, const std::vector<std::size_t>& order,
                                  int freshEvery) {
    Diagram diagram;
    diagram.startTrip(pictures.front().state);
    diagram.markShown();
    std::vector<std::uint8_t> shown = pixelsOf(diagram);
    for (std::size_t i = 0; i < order.size(); ++i) {
        const Picture& p = pictures[order[i]];
        diagram.showPicture(p.state, p.moment);
        if (i % 3 == 2) continue;  // not shown yet: the next picture's areas come on top
        const std::string uncovered = uncoveredDifference(shown, diagram);
        ASSERT_EQ("", uncovered) << "a changed pixel outside the changed areas after picture " << order[i];
        if (static_cast<int>(i) % freshEvery == 0) {
            ASSERT_EQ(drawnFresh(p), pixelsOf(diagram)) << "drawn on top differs from fresh at picture " << order[i];
        }
        diagram.markShown();
        for (int y = 0; y < Diagram::height; ++y)
            std::copy_n(diagram.row(y), Diagram::width, &shown[static_cast<std::size_t>(y * Diagram::width)]);
    }
    ASSERT_EQ(drawnFresh(pictures[order.back()]), pixelsOf(diagram));
}
}  // namespace

TEST(DiagramDrawing, PicturesInTheRunsOrderDrawOnTopAsIfDrawnFresh) {
    for (const float beta : {0.1f, 0.9999f}) {
        SCOPED_TRACE(beta);
        const std::vector<Picture>& pictures = everyPictureAt(beta);
        std::vector<std::size_t> order(pictures.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        expectIncrementalEqualsFresh(pictures, order, 97);
    }
}

// Presenter mode steps back and jumps: any picture may follow any other.
TEST(DiagramDrawing, PicturesInAnyOrderDrawOnTopAsIfDrawnFresh) {
    const std::vector<Picture>& pictures = everyPictureAt(0.5f);
    std::minstd_rand random(27);
    std::uniform_int_distribution<std::size_t> anyPicture(0, pictures.size() - 1);
    std::vector<std::size_t> order;
    for (int i = 0; i < 400; ++i) {
        const std::size_t next = anyPicture(random);
        order.push_back(next);
        if (i % 7 == 0) order.push_back(next);  // the same picture again
        if (i % 11 == 0 && next + 1 < pictures.size()) order.push_back(next + 1);
    }
    expectIncrementalEqualsFresh(pictures, order, 5);
}

TEST(DiagramDrawing, TheSamePictureAgainChangesNothing) {
    const std::vector<Picture>& pictures = everyPictureAt(0.5f);
    Diagram diagram;
    diagram.startTrip(pictures.front().state);
    EXPECT_EQ(0, diagram.changed().x);
    EXPECT_EQ(Diagram::width, diagram.changed().width);
    EXPECT_EQ(Diagram::height, diagram.changed().height);
    for (const std::size_t i : {std::size_t{0}, std::size_t{1500}, std::size_t{2904}}) {
        diagram.showPicture(pictures[i].state, pictures[i].moment);
        diagram.markShown();
        diagram.showPicture(pictures[i].state, pictures[i].moment);
        EXPECT_TRUE(diagram.changed().empty()) << i;
        EXPECT_TRUE(diagram.changedAreas().empty()) << i;
    }
}

// A picture's moving parts cover a small part of the diagram: the view sends only them.
TEST(DiagramDrawing, APictureChangesOnlyAroundItsLinesAndMarks) {
    const std::vector<Picture>& pictures = everyPictureAt(0.9999f);
    Diagram diagram;
    diagram.startTrip(pictures.front().state);
    long largest = 0;
    for (std::size_t i = 1; i < pictures.size(); ++i) {
        diagram.markShown();
        diagram.showPicture(pictures[i].state, pictures[i].moment);
        long area = 0;
        for (const DiagramChange& c : diagram.changedAreas()) area += long{c.width} * c.height;
        largest = std::max(largest, area);
    }
    // Two sloping lines and two horizontal ones, drawn and erased, in bands, and six marks.
    EXPECT_LT(largest, Diagram::width * Diagram::height / 8);
}

// The raster itself, not only the geometry: the marks and lines are where the geometry says.
TEST(DiagramDrawing, MarksAndLinesAreDrawnWhereTheGeometryPutsThem) {
    for (const float beta : {0.3f, 0.95f}) {
        SCOPED_TRACE(beta);
        const std::vector<Picture>& pictures = everyPictureAt(beta);
        Diagram diagram;
        diagram.startTrip(pictures.front().state);
        int checked = 0;
        for (std::size_t i = 0; i < pictures.size(); i += 13) {
            const Picture& p = pictures[i];
            diagram.showPicture(p.state, p.moment);
            const DiagramPicture g = pictureGeometry(p.state, p.moment);
            const int mx = static_cast<int>(std::lround(g.travellerEvent.at.x));
            const int my = static_cast<int>(std::lround(g.travellerEvent.at.y));
            for (const int dx : {-3, 3})
                for (const int dy : {-3, 3})
                    ASSERT_EQ(colourNumber(p.state.rightTopColour), diagram.at(mx + dx, my + dy)) << i;
            // The horizontal line at its far end, where the lower line does not cross it.
            const int lineRow = static_cast<int>(std::lround(g.homeLine.from.y));
            const int column = static_cast<int>(std::lround(g.homeLine.to.x)) - 1;
            const double lowerRow = g.travelLine.from.y + (g.travelLine.to.y - g.travelLine.from.y) *
                                                              (column - g.travelLine.from.x) /
                                                              (g.travelLine.to.x - g.travelLine.from.x);
            if (column > mx + 3 && std::fabs(lowerRow - lineRow) > 2) {
                ASSERT_EQ(colourNumber(p.state.leftTopColour), diagram.at(column, lineRow)) << i;
            }
            // The lower line's far end, clear of the marks.
            const int endX = static_cast<int>(std::lround(g.travelLine.to.x));
            const int endY = static_cast<int>(std::lround(g.travelLine.to.y));
            if (std::abs(endX - mx) > 4 || std::abs(endY - my) > 4) {
                ASSERT_EQ(g.travelLine.colour, diagram.at(endX, endY)) << i;
                ++checked;
            }
        }
        EXPECT_GT(checked, 100);
    }
}

TEST(DiagramDrawing, TheTripLayerShowsTheWorldlinesInTheTwinsColours) {
    Harness run(0.5f);
    Diagram diagram;
    diagram.startTrip(run.state);
    const auto pixel = [&](double x, double t) {
        const DiagramPoint p = diagramPoint(run.state, x, t);
        return diagram.at(static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y)));
    };
    EXPECT_EQ(colour::white, pixel(0, 25));       // HomeTwin at home
    EXPECT_EQ(colour::orange, pixel(12.5, 25));   // TravTwin out, at beta
    EXPECT_EQ(colour::green, pixel(12.5, 75));    // and back
    EXPECT_EQ(colour::grey, pixel(20, 20));       // light from the start, at 45 degrees
    EXPECT_EQ(colour::grey, pixel(20, 80));       // light reaching home at the end
    EXPECT_EQ(colour::black, pixel(20, 50 - 8));  // nothing between
}

TEST(DiagramTemplates, AreFilledWithTheLanguagesDecimalSeparator) {
    struct Case {
        const char* language;  // nullptr: English
        const char* numericTemplate;
        float value;
        std::string shown;
    };
    const Case cases[] = {
        {nullptr, "beta #.####", 0.5f, "beta 0.5000"},
        {nullptr, "gamma ##.###", 70.71245f, "gamma 70.712"},
        {"de", "beta #.####", 0.5f, "beta 0,5000"},
        {"de", "gamma ##.###", 1.1547005f, "gamma 1,155"},
    };
    for (const Case& c : cases) {
        useCatalogue(c.language ? catalogueFor(c.language) : nullptr);
        EXPECT_EQ(c.shown, filledTemplate(c.numericTemplate, c.value)) << (c.language ? c.language : "en");
    }
    useCatalogue(nullptr);
}
