/*
 * Replays the program at each listed speed, turns the run into a digest per frame plus one chain
 * value, and compares the result with a stored reference. The fresh fingerprints are written out
 * before the comparison starts, so a failing run leaves a file to set against the reference. The
 * two later tests need no files: they exercise the text form in memory, once for an exact round
 * trip and once for input that must be refused.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/frame_fingerprints.h"

namespace {
// From 0.1 to 0.9999: each way 2 turn-around frames at 0.1, 68 at 0.5, 986 at 0.9999.
const std::vector<std::string> fingerprintSpeeds = {"0.1", "0.15", "0.25", "0.4",  "0.5",   "0.6",    "0.7",
                                                     "0.8", "0.866", "0.9", "0.95", "0.99", "0.999", "0.9999"};

// Both files carry the same name in different directories; the reference is only read here and the
// other only written.
const std::filesystem::path referencePath = std::filesystem::path(TWIN_TEST_DATA_DIR) / "frame-fingerprints.txt";
const std::filesystem::path actualPath = std::filesystem::path(TWIN_TEST_OUTPUT_DIR) / "frame-fingerprints.txt";

// Opening is not checked here; the size assertion in the test reports a list that came back too
// short.
std::vector<SpeedFingerprint> readReference() {
    std::ifstream in(referencePath);
    return readFingerprints(in);
}

void writeActual(const std::vector<SpeedFingerprint>& speeds) {
    std::filesystem::create_directories(actualPath.parent_path());
    std::ofstream out(actualPath);
    writeFingerprints(out, speeds);
}

// Where a run's frames first part from the reference's, in words.
std::string firstDifference(const SpeedFingerprint& expected, const SpeedFingerprint& actual) {
    // Only frames present in both runs can be compared by index; a difference in length is
    // reported after they all agree.
    const std::size_t common = std::min(expected.frameDigests.size(), actual.frameDigests.size());
    for (std::size_t frame = 0; frame < common; ++frame)
        if (expected.frameDigests[frame] != actual.frameDigests[frame])
            return "frame " + std::to_string(frame + 1) + " of " + std::to_string(expected.frameDigests.size()) +
                   " is the first that differs";
    if (expected.frameDigests.size() != actual.frameDigests.size())
        return std::to_string(actual.frameDigests.size()) + " frames instead of " +
               std::to_string(expected.frameDigests.size());
    return "every frame digest agrees but the chain of full frame hashes differs";
}
}  // namespace

TEST(FrameFingerprints, EveryFrameOfBothObservationsMatchesTheReferenceAtEverySpeedOfTheTable) {
    const std::vector<SpeedFingerprint> reference = readReference();
    std::vector<SpeedFingerprint> actual;
    for (const std::string& speed : fingerprintSpeeds) actual.push_back(fingerprintRun(speed));
    writeActual(actual);
    // The loop below indexes the reference by position, so a list of another length has to stop
    // the test here.
    ASSERT_EQ(reference.size(), fingerprintSpeeds.size())
        << "no readable reference in " << referencePath << "; this run's fingerprints are in " << actualPath;
    for (std::size_t i = 0; i < actual.size(); ++i) {
        SCOPED_TRACE("speed " + fingerprintSpeeds[i]);
        EXPECT_EQ(reference[i].speed, actual[i].speed);
        EXPECT_TRUE(reference[i] == actual[i])
            << firstDifference(reference[i], actual[i]) << "; this run's fingerprints are in " << actualPath;
    }
}

TEST(FrameFingerprints, TextFormReadsBackAsWritten) {
    // Leading zeros, a list of 70 digests and a run with no frames must all survive the round
    // trip.
    const std::vector<SpeedFingerprint> speeds = {
        {"0.5", {0x0000, 0xffff, 0x1234}, 0x0123456789abcdefull},
        {"0.9999", std::vector<std::uint16_t>(70, 0xbeef), 0xfedcba9876543210ull},
        {"0.1", {}, 0}};
    std::stringstream text;
    writeFingerprints(text, speeds);
    EXPECT_EQ(speeds, readFingerprints(text));
}

TEST(FrameFingerprints, TextThatIsCutShortOrGarbledIsNotTakenAsAReference) {
    // In order: three frames announced but two given, digits that are not hexadecimal, a wrong
    // keyword, and six digits run together where two separate digests are due.
    for (const std::string text : {"speed 0.5 frames 3 chain 00ff\n0001 0002\n", "speed 0.5 frames 1 chain 1\nxyz0\n",
                                   "speeds 0.5 frames 1 chain 1\n0001\n", "speed 0.5 frames 2 chain 1\n000100\n"}) {
        SCOPED_TRACE(text);
        std::istringstream in(text);
        EXPECT_TRUE(readFingerprints(in).empty());
    }
}
