#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/program.h"
#include "platform/scripted_platform.h"
#include "screen/program_end.h"
#include "screen/screen.h"
#include "png_image.h"

namespace {
// The picture last shown when SPACE, pressed at `spaceAt`, ends a run at 0.5.
Raster lastPictureWithSpaceAt(Ticks spaceAt) {
    ScriptedPlatform platform;
    Screen screen(platform);
    platform.pageThroughIntroduction("0.5\r");
    platform.keyAt(spaceAt, " ");
    try {
        runProgram(screen);
    } catch (const ProgramEnd&) {
    }
    return platform.lastPresented;
}

int differingPixels(const Raster& a, const Raster& b) {
    int n = 0;
    for (std::size_t i = 0; i < a.pixels().size(); ++i) n += a.pixels()[i] != b.pixels()[i];
    return n;
}

// Compares with the reference picture; a mismatch writes the picture beside it
// (name.actual.png) so a person can look, and a missing reference is written and fails.
void expectMatchesGolden(const Raster& actual, const std::string& name) {
    const std::filesystem::path reference = std::filesystem::path(TWIN_TEST_DATA_DIR) / (name + ".png");
    const std::filesystem::path written = std::filesystem::path(TWIN_TEST_DATA_DIR) / (name + ".actual.png");
    if (!std::filesystem::exists(reference)) {
        writePng(actual, reference.string());
        FAIL() << "no reference picture yet; wrote " << reference << ": look at it before committing it";
    }
    const int differences = differingPixels(readPng(reference.string()), actual);
    if (differences != 0) writePng(actual, written.string());
    EXPECT_EQ(0, differences) << "pixels differ from " << reference << "; the picture is in " << written;
}
}  // namespace

TEST(GoldenPictures, PauseAfterObservationOneAtHalfLightSpeed) {
    // SPACE during observation 1 ends the program at the pause, after its three seconds.
    expectMatchesGolden(lastPictureWithSpaceAt(seconds(10)), "pause-0.5");
}

TEST(GoldenPictures, FinalPromptAfterObservationTwoAtHalfLightSpeed) {
    expectMatchesGolden(lastPictureWithSpaceAt(seconds(150)), "final-0.5");
}
