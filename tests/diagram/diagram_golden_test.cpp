#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "diagram/diagram.h"
#include "display/png_image.h"
#include "support/diagram_run.h"

namespace {
// The diagram drawn fresh for the picture at the given frame pause (counted from 0).
std::vector<std::uint8_t> diagramAt(float beta, int framePause) {
    const RecordedPicture& picture = framePauseAt(beta, framePause);
    Diagram diagram;
    diagram.startTrip(picture.state);
    diagram.showPicture(picture.state, picture.moment);
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < Diagram::height; ++y) pixels.insert(pixels.end(), diagram.row(y), diagram.row(y) + Diagram::width);
    return pixels;
}

int differingPixels(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    int n = 0;
    for (std::size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
    return n;
}

// Compares with the reference picture; a mismatch writes the picture beside it
// (name.actual.png) so a person can look, and a missing reference is written and fails.
void expectMatchesGolden(const std::vector<std::uint8_t>& actual, const std::string& name) {
    const std::filesystem::path reference = std::filesystem::path(TWIN_TEST_DATA_DIR) / (name + ".png");
    const std::filesystem::path written = std::filesystem::path(TWIN_TEST_DATA_DIR) / (name + ".actual.png");
    const auto write = [&](const std::filesystem::path& path) {
        writeIndexedPng(actual.data(), Diagram::width, Diagram::height, Diagram::width, path.string());
    };
    if (!std::filesystem::exists(reference)) {
        write(reference);
        FAIL() << "no reference picture yet; wrote " << reference << ": look at it before committing it";
    }
    const int differences =
        differingPixels(readIndexedPng(reference.string(), Diagram::width, Diagram::height), actual);
    if (differences != 0) write(written);
    EXPECT_EQ(0, differences) << "pixels differ from " << reference << "; the picture is in " << written;
}
}  // namespace

TEST(DiagramGoldenPictures, OutTripTurnAroundSweepAndWayBackAtChosenFrames) {
    struct Case {
        float beta;
        int framePause;
        const char* name;
    };
    // At 0.5 observation 1 has 1001 frames each way; observation 2 867 out-trip
    // frames, the picture that parks TravTwin, 68 frames each half of the
    // turn-around, the picture that leaves it and 867 back-trip frames. At
    // 0.9999 observation 2 has 15 out-trip frames and 986 in each half.
    for (const Case& c : {Case{0.5f, 500, "diagram-out-trip-0.5"}, Case{0.5f, 1001 + 100, "diagram-home-turn-0.5"},
                          Case{0.5f, 2002 + 867 + 1 + 34, "diagram-turn-around-0.5"},
                          Case{0.5f, 2002 + 867 + 1 + 68 + 34, "diagram-sweep-back-0.5"},
                          Case{0.5f, 2002 + 867 + 1 + 136 + 1 + 400, "diagram-way-back-0.5"},
                          Case{0.9999f, 2002 + 15 + 1 + 493, "diagram-turn-around-0.9999"}}) {
        SCOPED_TRACE(c.name);
        expectMatchesGolden(diagramAt(c.beta, c.framePause), c.name);
    }
}
