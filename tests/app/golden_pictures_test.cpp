#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "app/program.h"
#include "platform/scripted/scripted_run.h"
#include "display/png_image.h"
#include "screen/translation.h"

namespace {
// The picture last shown when SPACE, pressed at `spaceAt`, ends a run at the typed speed.
Raster lastPictureWithSpaceAt(std::string_view typedSpeed, Ticks spaceAt) {
    ScriptedRun run(typedSpeed);
    run.platform.keyAt(spaceAt, " ");
    EXPECT_TRUE(run.play([](Screen& screen) { runProgram(screen); })) << "SPACE did not end the program";
    return run.platform.lastPresented;
}

// The picture shown at the given frame pause (counted from 0) of a run at the typed speed.
Raster pictureAtFramePause(std::string_view typedSpeed, int framePause) {
    ScriptedRun run(typedSpeed);
    int pauses = 0;
    Raster shown;
    run.screen.onFramePause = [&] {
        if (pauses++ == framePause) shown = run.platform.lastPresented;
    };
    EXPECT_FALSE(run.play([](Screen& screen) { runProgram(screen); })) << "the program ended before its final prompt";
    return shown;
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

TEST(GoldenPictures, PauseAfterObservationOneAndFinalPromptAfterObservationTwo) {
    struct Case {
        const char* typedSpeed;
        const char* name;
    };
    for (const Case& c : {Case{"0.5\r", "0.5"}, Case{"0.1\r", "0.1"}, Case{"0.9999\r", "0.9999"}}) {
        SCOPED_TRACE(c.name);
        // SPACE during observation 1 ends the program at the pause, after its three seconds.
        expectMatchesGolden(lastPictureWithSpaceAt(c.typedSpeed, seconds(10)), std::string("pause-") + c.name);
        expectMatchesGolden(lastPictureWithSpaceAt(c.typedSpeed, seconds(150)), std::string("final-") + c.name);
    }
}

// The languages whose title screen and pause have pictures of their own: one
// with Latin letters and a decimal comma, and (with its catalogue) one in
// Cyrillic or Greek. A language added here needs only its catalogue in po/.
constexpr const char* goldenLanguages[] = {"de", "ru"};

TEST(GoldenPictures, TitleScreenAndPauseInOtherLanguages) {
    for (const char* language : goldenLanguages) {
        SCOPED_TRACE(language);
        const Catalogue* catalogue = catalogueFor(language);
        ASSERT_NE(nullptr, catalogue) << "no catalogue po/" << language << ".po";
        useCatalogue(catalogue);
        ScriptedRun title(ScriptedRun::noSpeed);
        EXPECT_FALSE(title.play([](Screen& screen) { runProgram(screen); }));
        expectMatchesGolden(title.platform.lastPresented, std::string("title-") + language);
        // The speed typed with the decimal comma where the language writes one.
        const std::string typed = std::string(decimalSeparator() == ',' ? "0,5" : "0.5") + "\r";
        expectMatchesGolden(lastPictureWithSpaceAt(typed, seconds(10)), std::string("pause-0.5-") + language);
        useCatalogue(nullptr);
    }
}

TEST(GoldenPictures, MiddleOfTheTurnAroundOfObservationTwoAtHalfLightSpeed) {
    // Observation 1's 2002 frames, observation 2's 867 out-trip frames and the
    // pause that starts the turn-around, then 34 of the 68 frames from v to 0.
    expectMatchesGolden(pictureAtFramePause("0.5\r", 2002 + 867 + 1 + 34), "turn-around-0.5");
}
