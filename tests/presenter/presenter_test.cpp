/*
 * Runs the whole program or its recording with scripted keys and compares what is presented with
 * the default mode's run. Each present is kept as a picture hash and a time, with the overlay in
 * force, and a recording at the same speed says which hash belongs to which picture number. Tests
 * then look up the present at a chosen time and compare it with the expected picture. Other tests
 * apply controls to a timeline directly, without a program. Script times count from observation 1,
 * which begins 3 s into a run; a run ends by itself or when its script is used up.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "screen/picture_saver.h"
#include "display/combined_picture.h"
#include "display/overlay_image.h"
#include "presenter/control_table.h"
#include "presenter/controls.h"
#include "presenter/legend.h"
#include "presenter/recording.h"
#include "app/program.h"
#include "scene/observation_sequence.h"
#include "platform/scripted/scripted_run.h"
#include "screen/key_queue.h"
#include "screen/key_table.h"
#include "support/harness.h"
#include "support/reference_run.h"

namespace {
// Hashes the raw pixel bytes through a view, without copying them. Hashes are compared only within
// one process, which is all that std::hash promises.
std::size_t pictureHash(const PictureStore::Pixels& pixels) {
    return std::hash<std::string_view>{}(
        std::string_view(reinterpret_cast<const char*>(pixels.data()), pixels.size()));
}

// Equality takes in the time as well as the picture. Tests that care only about the order of
// pictures compare the hash member instead.
struct Shown {
    std::size_t hash = 0;
    Ticks at{0};
    friend bool operator==(const Shown&, const Shown&) = default;
};

class SavedPictures : public PictureSaver {
public:
    std::string save(const Raster& raster, const SidePicture* beside,
                     const std::function<std::string(int)>& nameForAttempt) override {
        // A failure comes before anything is stored, so files stays empty and the message is all
        // the presenter gets.
        if (!failWith.empty()) return failWith;
        // Attempts count up from 1 until a name is free, so saving one picture twice gives two
        // files and overwrites neither.
        int attempt = 1;
        while (files.count(nameForAttempt(attempt))) ++attempt;
        files.emplace(nameForAttempt(attempt), raster);
        combined.emplace(nameForAttempt(attempt), combinedPicture(raster, beside));
        order.push_back(nameForAttempt(attempt));
        // The function is emptied before it runs, so a save that follows cannot run it again. It
        // runs after the picture is stored but before save() returns, so keys it sends arrive
        // while the presenter is still saving.
        if (duringSave) std::exchange(duringSave, {})();
        return "Saved " + nameForAttempt(attempt);
    }
    std::map<std::string, Raster> files;
    std::map<std::string, CombinedPicture> combined;  // the same with the picture beside it, if any
    std::vector<std::string> order;  // the names as saved
    std::string failWith;
    std::function<void()> duringSave;  // once, as the first save runs
};

// The whole program at a typed speed, in the default mode or in presenter
// mode, with every present recorded; the run stops where the script runs out.
struct PresenterRun : ScriptedRun {
    using ScriptedRun::ScriptedRun;
    SavedPictures saver;
    std::vector<Shown> shown;
    std::vector<Raster> rasters;  // kept only when asked for
    std::vector<ScreenOverlay> overlays;  // in force at each present
    std::vector<ProgramStage> stages;     // as the program enters them, not as it leaves them at its end
    bool keepRasters = false;
    bool ended = false;

    PresenterRun& go(bool presenter) {
        screen.onStageChange = [this](ProgramStage stage) {
            // Stage changes made while an exception unwinds the program are left out. After a run
            // cut short, stages.back() is therefore still the stage in which the script ran out.
            if (std::uncaught_exceptions() == 0) stages.push_back(stage);
        };
        platform.onPresent = [this](const Raster& raster, Ticks at) {
            shown.push_back({pictureHash(raster.pixels()), at});
            // A copy for each present, at the same index as in shown, so presentAt() finds both
            // the picture and its overlay.
            overlays.push_back(platform.overlay);
            if (keepRasters) rasters.push_back(raster);
        };
        ProgramOptions options;
        options.presenter = presenter;
        // play() gives a value only when the program returned by itself; a script that runs out
        // first leaves ended false.
        ended = play([&](Screen& s) { runProgram(s, options, &saver); }).has_value();
        return *this;
    }
    // Keys at times counted from the start of observation 1 (the speed is typed at 3 s).
    void keyAt(double secondsIntoRun, const std::string& key) { platform.keyAt(seconds(3 + secondsIntoRun), key); }
};

// The presents of the default mode's run at 0.5 up to its final prompt, once for all tests.
const std::vector<Shown>& defaultRunAtHalf() {
    // The run is a temporary and go() returns a reference to it, so its list is copied into the
    // static before the run is destroyed.
    static const std::vector<Shown> shown = PresenterRun("0.5\r").go(false).shown;
    return shown;
}

// Index of the first present at or after a time, in a list of presents.
std::size_t presentAt(const std::vector<Shown>& shown, Ticks at) {
    // Gives shown.size() when no present is that late, so a caller that indexes with the result
    // relies on one being there. One less than the result is the last present before the time.
    std::size_t i = 0;
    while (i < shown.size() && shown[i].at < at) ++i;
    return i;
}
}  // namespace

TEST(PresenterRecording, HoldsEveryPictureAndTimeThatTheDefaultModePresents) {
    for (float beta : {0.5f, 0.1f, 0.9999f}) {
        Harness h(beta);
        // Recording comes first and the live run below starts from the same state and screen, so
        // recordObservations must leave both as it found them. Otherwise the two runs would not
        // begin alike.
        const auto recording = recordObservations(h.state, h.screen);
        std::vector<Shown> expected;
        h.platform.onPresent = [&](const Raster& raster, Ticks at) { expected.push_back({pictureHash(raster.pixels()), at}); };
        // The live run's times are taken from here, since the timeline counts from zero.
        const Ticks start = h.platform.now();
        runObservationSequence(h.state, h.screen);
        const Timeline& timeline = recording->timeline;
        ASSERT_EQ(expected.size(), timeline.size()) << beta;
        PictureStore::Cursor cursor(recording->pictures);
        for (std::size_t i = 0; i < timeline.size(); ++i) {
            cursor.seek(i);
            ASSERT_EQ(expected[i].hash, pictureHash(cursor.picture())) << beta << " picture " << i;
            ASSERT_EQ(expected[i].at - start, timeline[i].start) << beta << " picture " << i;
        }
        // The last picture's duration is part of the check: a wait at the end of the run adds no
        // present and would otherwise go unnoticed.
        EXPECT_EQ(h.platform.now() - start, timeline[timeline.last()].start + timeline[timeline.last()].duration);
        // What comes after the observations goes on from this end picture, state and text
        // position, so they must match the live run's as well.
        EXPECT_EQ(h.screen.raster.pixels(), recording->endPicture) << beta;
        EXPECT_EQ(h.state.rightTopColour, recording->endState.rightTopColour);
        EXPECT_EQ(h.state.leftBottomTime, recording->endState.leftBottomTime);
        EXPECT_EQ(h.screen.text.row, recording->endDrawing.text.row);
    }
}

TEST(PresenterRecording, DividesTheRunIntoItsPhases) {
    Harness h(0.5f);
    const auto recording = recordObservations(h.state, h.screen);
    const Timeline& timeline = recording->timeline;
    std::map<std::pair<int, RunPhase>, int> pictures;
    std::vector<std::pair<int, RunPhase>> order;
    for (std::size_t i = 0; i < timeline.size(); ++i) {
        const std::pair<int, RunPhase> part{timeline[i].observation, timeline[i].phase};
        // A part is added whenever it differs from the one before, so a phase that came back later
        // would appear twice and break the expected order.
        if (order.empty() || order.back() != part) order.push_back(part);
        ++pictures[part];
    }
    const std::vector<std::pair<int, RunPhase>> expectedOrder = {
        {1, RunPhase::OutTrip}, {1, RunPhase::TurnAround}, {1, RunPhase::WayBack}, {1, RunPhase::Pause},
        {2, RunPhase::OutTrip}, {2, RunPhase::TurnToRest}, {2, RunPhase::TurnFromRest}, {2, RunPhase::WayBack}};
    EXPECT_EQ(expectedOrder, order);
    // 1001 frames each way, the wait at the turn-around, the pause; then 867
    // frames and the turn-around's first frame, its 68 + 68 frames and three waits.
    EXPECT_EQ(1001, (pictures[{1, RunPhase::OutTrip}]));
    // The outer parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(1, (pictures[{1, RunPhase::TurnAround}]));
    EXPECT_EQ(1001, (pictures[{1, RunPhase::WayBack}]));
    EXPECT_EQ(1, (pictures[{1, RunPhase::Pause}]));
    EXPECT_EQ(868, (pictures[{2, RunPhase::OutTrip}]));
    EXPECT_EQ(70, (pictures[{2, RunPhase::TurnToRest}]));
    EXPECT_EQ(69, (pictures[{2, RunPhase::TurnFromRest}]));
    EXPECT_EQ(868, (pictures[{2, RunPhase::WayBack}]));
}

namespace {
// Finds the first present with that picture, as a picture may be presented again when only the
// overlay changes; shown.size() means that it was not presented.
std::size_t indexOfHash(const std::vector<Shown>& shown, std::size_t hash) {
    for (std::size_t i = 0; i < shown.size(); ++i)
        if (shown[i].hash == hash) return i;
    return shown.size();
}
}  // namespace

TEST(PresenterMode, UntouchedItPresentsTheDefaultRunPictureForPictureAndTimeForTime) {
    const std::vector<Shown>& expected = defaultRunAtHalf();
    PresenterRun run("0.5\r");
    run.go(true);
    ASSERT_EQ(expected.size(), run.shown.size());
    // Compares times as well as pictures, so playback that drifts by a single tick fails.
    for (std::size_t i = 0; i < expected.size(); ++i) ASSERT_EQ(expected[i], run.shown[i]) << "present " << i;
    EXPECT_TRUE(run.platform.overlay.status.empty());
}

TEST(PresenterMode, SpaceAtTheFinalPromptStillEndsAndKeysPressedBeforeItAreNotQueued) {
    PresenterRun run("0.5\r");
    // Keys pressed during the observations are controls or nothing: "x" and
    // Enter must not answer the final prompt, which then ends on SPACE.
    run.keyAt(1, "x");
    run.keyAt(2, keys::enter);
    // By 200 s both observations are over, so this SPACE reaches the final prompt instead of
    // pausing the playback.
    run.keyAt(200, " ");
    run.go(true);
    EXPECT_TRUE(run.ended);
    EXPECT_EQ(defaultRunAtHalf().back().hash, run.shown.back().hash);
}

TEST(PresenterMode, PausedNothingIsPresentedUntilAControlAndRightShowsTheNextPicture) {
    const std::vector<Shown>& expected = defaultRunAtHalf();
    PresenterRun run("0.5\r");
    run.keyAt(10, " ");
    run.keyAt(20, keys::right);
    run.keyAt(21, keys::right);
    run.keyAt(22, keys::left);
    run.keyAt(30, " ");
    run.go(true);
    // The last present before the key at 10 s is the picture on which the run pauses.
    const std::size_t pausedAt = presentAt(run.shown, seconds(3 + 10)) - 1;
    // Paused, the status stays as it is: the next present is the next control's.
    const std::size_t nextPresent = presentAt(run.shown, seconds(3 + 10.001));
    ASSERT_LT(nextPresent + 1, run.shown.size());
    EXPECT_EQ(seconds(3 + 20), run.shown[nextPresent].at);
    // Pictures are numbered by their place in the default run. Right, Right, Left from picture n
    // must then show n + 1, n + 2 and n + 1.
    const std::size_t shownIndex = indexOfHash(expected, run.shown[pausedAt].hash);
    ASSERT_LT(shownIndex, expected.size());
    const std::size_t afterRight = presentAt(run.shown, seconds(3 + 20));
    EXPECT_EQ(seconds(3 + 20), run.shown[afterRight].at);
    EXPECT_EQ(expected[shownIndex + 1].hash, run.shown[afterRight].hash);
    EXPECT_EQ(expected[shownIndex + 2].hash, run.shown[presentAt(run.shown, seconds(3 + 21))].hash);
    EXPECT_EQ(expected[shownIndex + 1].hash, run.shown[presentAt(run.shown, seconds(3 + 22))].hash);
    // Resuming goes on from the picture shown, one frame period later.
    const std::size_t resumed = presentAt(run.shown, seconds(3 + 30));
    // Resuming presents the same picture once more, since the status changes, and its full frame
    // period runs from that moment.
    EXPECT_EQ(expected[shownIndex + 1].hash, run.shown[resumed].hash);
    std::size_t next = resumed + 1;
    while (run.shown[next].hash == run.shown[resumed].hash) ++next;
    EXPECT_EQ(expected[shownIndex + 2].hash, run.shown[next].hash);
    EXPECT_EQ(run.shown[resumed].at + framePeriod, run.shown[next].at);
    // The rest of the run follows the default run picture for picture.
    for (std::size_t k = 0; shownIndex + 2 + k < expected.size(); ++k)
        ASSERT_EQ(expected[shownIndex + 2 + k].hash, run.shown[next + k].hash) << k;
}

namespace {
// The default run's pictures from observation 1 to the end of observation 2, as the recording holds them.
struct Reference {
    std::vector<std::size_t> hashes;
    Timeline timeline;
};

const Reference& referenceAtHalf() {
    // Recorded once, at the speed that the runs type. hashes[i] and timeline[i] describe the same
    // picture, so a number taken from the timeline can be used to look up a hash.
    static const Reference reference = [] {
        Harness h(0.5f);
        const auto recording = recordObservations(h.state, h.screen);
        Reference r;
        r.timeline = recording->timeline;
        PictureStore::Cursor cursor(recording->pictures);
        for (std::size_t i = 0; i < r.timeline.size(); ++i) {
            cursor.seek(i);
            r.hashes.push_back(pictureHash(cursor.picture()));
        }
        return r;
    }();
    return reference;
}

// The picture a presenter run shows at a time (counted from observation 1).
std::size_t hashShownAt(const PresenterRun& run, double secondsIntoRun) {
    // One tick later and one place back gives the last present at or before the time. A present
    // made by a key at exactly that time is thus included, which presentAt(...) - 1 without the
    // tick would miss.
    return run.shown[presentAt(run.shown, seconds(3 + secondsIntoRun) + Ticks(1)) - 1].hash;
}
}  // namespace

TEST(PresenterMode, EveryControlReachesTheDefaultRunsPictureAtItsPoint) {
    const Timeline& t = referenceAtHalf().timeline;
    // Observation 1 holds pictures 0 to 1000 on the out-trip, 1001 at the turn-around, 1002 to
    // 2002 on the way back and 2003 in the pause. Observation 2 starts at 2004, turns to rest from
    // 2872, turns from rest from 2942 and is on its way back from 3011. The expected numbers below
    // follow from these counts; 3012 is one past the start of the way back.
    const std::size_t pause = 2003;
    struct Case {
        const char* what;
        std::vector<std::string> keys;  // pressed after pausing at picture 10
        std::size_t expected;
    } cases[] = {
        {"Right", {keys::right}, 11},
        {"Right Left", {keys::right, keys::left}, 10},
        {"Left at the start stays", {keys::home, keys::left}, 0},
        {"one second forward", {keys::ctrlRight}, t.secondLater(10)},
        {"Page Down twice", {keys::pageDown, keys::pageDown}, 1002},
        {"Page Down three times reaches the pause", {keys::pageDown, keys::pageDown, keys::pageDown}, pause},
        {"Page Down into observation 2's sweep",
         {keys::end, keys::pageDown, keys::pageDown}, 2004 + 868},
        {"Page Up at a start goes to the previous phase", {keys::pageDown, keys::pageUp}, 0},
        {"Page Up within a phase goes to its start", {keys::pageDown, keys::right, keys::right, keys::pageUp}, 1002},
        {"End of observation 1 is the pause", {keys::end}, pause},
        {"Home in observation 2", {keys::end, keys::right, keys::right, keys::home}, pause + 1},
        {"End in observation 2 is the run's last picture", {keys::end, keys::right, keys::end}, t.last()},
        {"unknown keys do nothing", {"x", "\r", keys::up, keys::function(5)}, 10},
        {"speeds do not move the picture", {"1", "2", "4", "3"}, 10},
        {"help does not move the picture", {"h", "H"}, 10},
        {"] reaches observation 1's first magenta picture", {"]"}, 751},
        {"] ] [ comes back to it", {"]", "]", "["}, 751},
        {"[ from the pause reaches observation 1's last momentary system", {keys::end, "["}, 1251},
        {"] in observation 2 reaches its turn-around's start", {keys::end, keys::right, "]"}, 2872},
        {"Page Down into observation 2's way back skips the picture with TravTwin erased",
         {keys::end, keys::pageDown, keys::pageDown, keys::pageDown, keys::pageDown}, 3012},
    };
    for (const Case& c : cases) {
        PresenterRun run("0.5\r");
        // Picture 10 is shown from 10/60 s to 11/60 s, so the key falls in the middle of it, clear
        // of both edges.
        const double pauseAt = 10.5 / 60;  // within picture 10
        run.keyAt(pauseAt, " ");
        double at = 1;
        for (const std::string& key : c.keys) {
            run.keyAt(at, key);
            at += 1;
        }
        // With two keys, pressed at 1 s and 2 s, at ends as 3 and Esc comes at 4 s. The check at 3
        // s thus sees the result of the last key, well before Esc changes the picture.
        run.keyAt(at + 1, keys::escape);  // the rest of the run is not needed
        run.go(true);
        const std::vector<std::size_t>& hashes = referenceAtHalf().hashes;
        // Makes sure that the pause caught picture 10, from which the expected numbers are
        // counted.
        EXPECT_EQ(hashes[10], hashShownAt(run, 0.9)) << c.what;
        EXPECT_EQ(hashes[c.expected], hashShownAt(run, at)) << c.what;
    }
}

TEST(PresenterMode, ShiftWithAnArrowStepsOneSecondForwardAndBack) {
    const Timeline& t = referenceAtHalf().timeline;
    const std::vector<std::size_t>& hashes = referenceAtHalf().hashes;
    PresenterRun run("0.5\r");
    run.keyAt(10.5 / 60, " ");  // paused within picture 10
    // Sends a key event with its Shift flag rather than a key text, so the step is tested from the
    // keyboard event onward. The table above reaches the same picture with keys::ctrlRight.
    const auto shifted = [&](double at, Key arrow) {
        run.platform.eventAt(seconds(3 + at), {KeyEvent::Kind::Down, arrow, {.shift = true}, 0});
    };
    shifted(1, Key::Right);
    shifted(2, Key::Left);
    run.keyAt(3, keys::escape);
    run.go(true);
    EXPECT_EQ(hashes[t.secondLater(10)], hashShownAt(run, 1.5));
    EXPECT_EQ(hashes[10], hashShownAt(run, 2.5));
}

TEST(PresenterMode, PlaybackSpeedsChangeOnlyThePeriods) {
    const std::vector<std::size_t>& hashes = referenceAtHalf().hashes;
    PresenterRun run("0.5\r");
    run.keyAt(0.5 / 60, "2");     // half speed from picture 0
    run.keyAt(4.0, "4");          // double speed
    run.keyAt(6.0, "1");          // quarter speed
    run.keyAt(8.0, keys::escape);
    run.go(true);
    std::size_t picture = 0;
    std::vector<Ticks> periods;
    // Counts from the first present of picture 0 and stops short of 8 s, where Esc leaves the
    // playback.
    for (std::size_t i = indexOfHash(run.shown, hashes[0]); i + 1 < run.shown.size() && run.shown[i + 1].at < seconds(3 + 8);
         ++i) {
        // A present that only renews the overlay shows the same picture and is not counted as a
        // step. Each new picture must be the next by number, so no speed may skip any.
        if (run.shown[i + 1].hash == run.shown[i].hash) continue;
        ++picture;
        ASSERT_EQ(hashes[picture], run.shown[i + 1].hash) << picture;
        periods.push_back(run.shown[i + 1].at - run.shown[i].at);
    }
    // 4 s at half speed, 2 s at double speed, 2 s at a quarter less the picture due at 8 s itself.
    ASSERT_EQ(120u + 240u + 29u, periods.size());
    // Step 10 lies among the first 120, step 200 among the 240 at double speed that follow, and
    // the last one in the part at quarter speed.
    EXPECT_EQ(framePeriod * 2, periods[10]);
    EXPECT_EQ(framePeriod / 2, periods[200]);
    EXPECT_EQ(framePeriod * 4, periods.back());
}

TEST(PresenterMode, SavesTheShownPictureUnderNewNamesAndTellsAFailureInTheStatus) {
    PresenterRun run("0.5\r");
    run.keyAt(5, " ");
    run.keyAt(6, "s");
    run.keyAt(7, "S");
    run.keyAt(8, "h");
    run.keyAt(9, keys::escape);
    run.keepRasters = true;
    run.go(true);
    ASSERT_EQ(2u, run.saver.files.size());
    // The last raster before the first S is the picture on which the run paused at 5 s.
    const Raster& shown = run.rasters[presentAt(run.shown, seconds(3 + 6)) - 1];
    for (const auto& [name, raster] : run.saver.files) EXPECT_EQ(shown, raster) << name;
    EXPECT_TRUE(run.saver.files.count("twin-paradox-v0.5c-observation1-05.00s.png"));
    // The second S comes a second later on the same picture and is saved again, as attempt 2.
    // Presses that arrive together are treated differently, as the next test shows.
    EXPECT_TRUE(run.saver.files.count("twin-paradox-v0.5c-observation1-05.00s-2.png"));
    // The help overlay is drawn on the screen only: the raster stays as it was.
    EXPECT_EQ(shown, run.rasters[presentAt(run.shown, seconds(3 + 8))]);

    PresenterRun failing("0.5\r");
    failing.saver.failWith = "Cannot save: no room";
    failing.keyAt(5, " ");
    failing.keyAt(6, "s");
    failing.go(true);
    // The run is still paused when the script ends, so the message has not faded and can be read
    // from the platform.
    EXPECT_EQ("Cannot save: no room", failing.platform.overlay.status);
    EXPECT_TRUE(failing.saver.files.empty());
}

TEST(PresenterMode, ASavedFileHoldsThePictureItsNameSaysAndIsSavedOnceAPresent) {
    const Reference& reference = referenceAtHalf();
    const Timeline& t = reference.timeline;
    const std::size_t paused = 10;
    const std::size_t observationEnd = t.observationEnd(paused);
    // A picture already saved in the same look at the keys is not saved again, even after stepping
    // away and back: "s Right s Left s" saves pictures 10 and 11, and the last S saves nothing.
    // Left has by then replaced the message of the save with the paused status, which is why
    // lastSaveTold is false there.
    struct Case {
        const char* what;
        std::vector<std::string> keys;        // all at one instant, after pausing at picture 10
        std::vector<std::string> duringSave;  // arrive while the first save runs
        std::vector<std::size_t> saved;       // the pictures saved, in order
        bool lastSaveTold = true;             // else a step after it cleared the message
    } cases[] = {
        {"s End s", {"s", keys::end, "s"}, {}, {paused, observationEnd}},
        {"s Right s", {"s", keys::right, "s"}, {}, {paused, paused + 1}},
        {"s Page Down s", {"s", keys::pageDown, "s"}, {}, {paused, t.nextPhaseStart(paused)}},
        {"End s typed during the save", {"s"}, {keys::end, "s"}, {paused, observationEnd}},
        {"S queued behind an S", {"s", "S", "s"}, {}, {paused}},
        {"S repeated during the save", {"s"}, {"s", "s", "S", "s"}, {paused}},
        {"back to the picture saved in the same look", {"s", keys::right, keys::left, "s"}, {}, {paused}, false},
        {"s Right s Left s", {"s", keys::right, "s", keys::left, "s"}, {}, {paused, paused + 1}, false},
        {"Right Right s", {keys::right, keys::right, "s"}, {}, {paused + 2}},
    };
    for (const Case& c : cases) {
        PresenterRun run("0.5\r");
        run.keyAt(10.5 / 60, " ");
        // The keys all carry the same time, so they wait together and the presenter meets them in
        // one look.
        for (const std::string& key : c.keys) run.keyAt(1, key);
        run.saver.duringSave = [&] {
            // Stamped with the current time, these keys are due at once and arrive before the save
            // has returned.
            for (const std::string& key : c.duringSave) run.platform.keyAt(run.platform.now(), key);
        };
        run.keyAt(2, keys::escape);
        run.go(true);
        std::vector<std::string> expectedNames;
        // The names are those of attempt 1. A picture saved twice would add a name of attempt 2 to
        // the order and fail the comparison.
        for (const std::size_t picture : c.saved) expectedNames.push_back(pictureFileName(0.5f, t[picture], 1));
        ASSERT_EQ(expectedNames, run.saver.order) << c.what;
        for (std::size_t i = 0; i < c.saved.size(); ++i)
            EXPECT_EQ(reference.hashes[c.saved[i]], pictureHash(run.saver.files.at(expectedNames[i]).pixels()))
                << c.what << ": " << expectedNames[i];
        const std::size_t afterKeys = presentAt(run.shown, seconds(3 + 1));
        // Only the start of the status is compared, as long as the expected text, because a paused
        // status goes on with more than "PAUSED".
        const std::string told = c.lastSaveTold ? "Saved " + expectedNames.back() : "PAUSED";
        EXPECT_EQ(told, run.overlays[afterKeys].status.substr(0, told.size())) << c.what;
        // The outcome must be on show at the very time of the keys and not a frame later.
        EXPECT_EQ(seconds(3 + 1), run.shown[afterKeys].at) << c.what;
    }
}

TEST(PresenterMode, SHeldSavesOnePicturePausedOrPlayingButARepeatBehindAnotherKeySaves) {
    const Reference& reference = referenceAtHalf();
    for (const bool paused : {true, false}) {
        PresenterRun run("0.5\r");
        if (paused) run.keyAt(10.5 / 60, " ");
        const KeyEvent s{KeyEvent::Kind::Down, Key::S, {}, U's'};
        run.platform.eventAt(seconds(3 + 1), s);
        // Two seconds of the key's own repeats, 100 a second.
        for (int i = 1; i <= 200; ++i)
            run.platform.eventAt(seconds(3 + 1.5 + i / 100.0), {KeyEvent::Kind::Down, Key::S, {}, U's', true});
        run.platform.eventAt(seconds(3 + 3.6), {KeyEvent::Kind::Up, Key::S, {}, 0});
        run.keyAt(4, keys::escape);
        run.go(true);
        ASSERT_EQ(1u, run.saver.order.size()) << paused;
        const std::size_t shownAtS = run.shown[presentAt(run.shown, seconds(3 + 1)) - 1].hash;
        // Paused, the picture saved must be number 10; playing, it must be the one on show just
        // before the key came, whichever that is.
        EXPECT_EQ(paused ? reference.hashes[10] : shownAtS, pictureHash(run.saver.files.begin()->second.pixels()))
            << paused;
    }
    // SDL calls a key pressed again within 2 ms of its release a repeat, even with End pressed in between.
    PresenterRun run("0.5\r");
    run.keyAt(10.5 / 60, " ");
    // All three keys carry the same time. End lies between the press and the repeat and has
    // changed the picture, so the repeat counts as a new request and saves observation 1's end.
    run.keyAt(1, "s");
    run.keyAt(1, keys::end);
    run.platform.eventAt(seconds(3 + 1), {KeyEvent::Kind::Down, Key::S, {}, U's', true});
    run.keyAt(2, keys::escape);
    run.go(true);
    const Timeline& t = reference.timeline;
    EXPECT_EQ((std::vector<std::string>{pictureFileName(0.5f, t[10], 1), pictureFileName(0.5f, t[t.observationEnd(10)], 1)}),
              run.saver.order);
}

// Paused, the status stays on a projector's picture however long the teacher
// talks; playing, it fades two seconds after the last control.
TEST(PresenterMode, StatusStaysWhilePausedAndFadesWhilePlaying) {
    PresenterRun run("0.5\r");
    run.keyAt(10, " ");
    run.keyAt(20, keys::right);
    run.keyAt(30, " ");
    run.keyAt(36, "3");
    run.go(true);
    // presentAt picks the overlay in force at that time and lookAt is the clock at which it is
    // seen. An overlay keeps its fade time after that has passed: the one at 9 s still says 6 s,
    // and the same holds at 32.5 s for 32 s.
    const struct {
        double presentAt, lookAt;  // seconds into the run
        Ticks fadesAt;
        bool shown;
    } cases[] = {
        // The status and its hint of the keys stay six seconds from the start.
        {0.01, 5.9, seconds(3 + 6), true},
        {9, 9, seconds(3 + 6), false},
        {10, 19.9, forever, true},
        {20, 29.9, forever, true},
        {30, 31.9, seconds(3 + 32), true},
        {32.5, 32.5, seconds(3 + 32), false},
    };
    const PictureRect projector = picturePlacement(1024, 768, ScaleMode::automatic);
    for (const auto& c : cases) {
        const ScreenOverlay& overlay = run.overlays[presentAt(run.shown, seconds(3 + c.presentAt))];
        // A pause sets the fade time to forever, while resuming at 30 s sets it two seconds ahead,
        // to 32 s.
        EXPECT_EQ(c.fadesAt, overlay.statusFadesAt) << c.presentAt;
        // Whether the status is drawn is settled by placeOverlay from the clock it is given, so
        // fading needs no new present.
        EXPECT_EQ(c.shown, placeOverlay(overlay, 1024, 768, projector, seconds(3 + c.lookAt)).statusShown)
            << c.presentAt << " seen at " << c.lookAt;
    }
}

TEST(PresenterMode, HelpShowsOnTheOverlayAndEscReachesTheFinalPrompt) {
    PresenterRun run("0.5\r");
    run.keyAt(2, "h");
    run.keyAt(3, "H");
    run.go(true);
    const std::size_t helpShown = presentAt(run.shown, seconds(3 + 2));
    EXPECT_EQ(helpLines(), run.overlays[helpShown].help);
    // Seventeen characters cover "PLAYING  speed 1 " and leave out the rest, which depends on the
    // picture on show.
    EXPECT_EQ(statusText(referenceAtHalf().timeline, PlaybackState{}).substr(0, 17),
              run.overlays[helpShown].status.substr(0, 17));
    EXPECT_TRUE(run.overlays[presentAt(run.shown, seconds(3 + 3))].help.empty());

    PresenterRun escaped("0.5\r");
    escaped.keyAt(2, keys::escape);
    escaped.keyAt(3, " ");
    escaped.go(true);
    EXPECT_TRUE(escaped.ended);
    // The final prompt comes up at the time of Esc itself, and SPACE at 3 s ends the program
    // without another present.
    EXPECT_EQ(seconds(3 + 2), escaped.shown.back().at);
    EXPECT_EQ(defaultRunAtHalf().back().hash, escaped.shown.back().hash);
    EXPECT_TRUE(escaped.platform.overlay.status.empty());
    EXPECT_TRUE(escaped.platform.overlay.help.empty());
}

namespace {
// Pixels of a picture that its neighbours both show in one colour while it is
// black: a hand or square erased and drawn again. Text rows are left out, where
// digits take turns, and a hand's raster may flicker a pixel or two between frames.
int pixelsErasedBetween(const PictureStore::Pixels& before, const PictureStore::Pixels& picture,
                        const PictureStore::Pixels& after) {
    // Text rows are 16 pixels high and counted from 1, so line y = 100 belongs to row 100 / 16 + 1
    // = 7 and is left out.
    constexpr int textRows[] = {1, 3, 7, 20, 22};
    constexpr std::size_t width = Raster::width;
    int erased = 0;
    for (std::size_t y = 0; y < Raster::height; ++y) {
        const int textRow = static_cast<int>(y) / 16 + 1;
        if (std::find(std::begin(textRows), std::end(textRows), textRow) != std::end(textRows)) continue;
        // A line equal to the one before it in time cannot hold an erased pixel, as that needs a
        // colour before and black now. Skipping it saves the pixel loop for most of a picture
        // without changing the count.
        if (std::equal(&picture[y * width], &picture[y * width] + width, &before[y * width])) continue;
        for (std::size_t p = y * width; p < (y + 1) * width; ++p)
            if (picture[p] == 0 && before[p] != 0 && before[p] == after[p]) ++erased;
    }
    return erased;
}
// Up to this many erased pixels count as flicker and the picture as whole; more than that marks
// something missing from it.
constexpr int flickerPixels = 8;

// Every picture a jump can land on: each phase's and observation's landings, and the sweep's.
std::vector<std::size_t> jumpTargets(const Timeline& t) {
    std::vector<std::size_t> targets;
    for (std::size_t i = 0; i < t.size(); ++i) {
        // Goes on only at the first picture of a phase, including picture 0, as the landings are
        // the same from elsewhere in the phase or are covered by its neighbours.
        if (i > 0 && t[i].phase == t[i - 1].phase && t[i].observation == t[i - 1].observation) continue;
        // Moving on from the picture before is what leads into this phase; at picture 0 there is
        // none, so it stands in for itself.
        const std::size_t before = i > 0 ? i - 1 : 0;
        for (const std::size_t target : {t.nextPhaseStart(before), t.earlierPhaseStart(i), t.earlierPhaseStart(i + 1),
                                         t.observationStart(i), t.observationEnd(i), t.sweepOnward(before)})
            targets.push_back(target);
        for (const std::size_t landing : t.sweepLandings(i)) targets.push_back(landing);
    }
    return targets;
}
}  // namespace

TEST(PresenterRecording, MarksThePicturesShownBetweenAnEraseAndADrawAndNoJumpLandsOnOne) {
    for (float beta : {0.1f, 0.5f, 0.8f, 0.9999f}) {
        Harness h(beta);
        const auto recording = recordObservations(h.state, h.screen);
        const Timeline& t = recording->timeline;
        // Three cursors walk side by side, so the neighbours of a picture can be compared without
        // one cursor seeking to and fro.
        PictureStore::Cursor before(recording->pictures), picture(recording->pictures), after(recording->pictures);
        std::vector<int> erased(t.size(), 0);
        // The first and last pictures lack a neighbour on one side, so they are not judged and
        // keep a count of 0.
        for (std::size_t i = 1; i < t.last(); ++i) {
            before.seek(i - 1);
            picture.seek(i);
            after.seek(i + 1);
            erased[i] = pixelsErasedBetween(before.picture(), picture.picture(), after.picture());
            // The comparison works both ways: an erased picture marked whole fails, and so does a
            // whole picture marked otherwise.
            EXPECT_EQ(erased[i] <= flickerPixels, t[i].whole) << beta << " picture " << i << ": " << erased[i];
        }
        for (const std::size_t target : jumpTargets(t)) {
            EXPECT_TRUE(t[target].whole) << beta << " target " << target;
            // Checks the pixels of the landing as well as its mark, so a wrong mark cannot hide a
            // bad landing.
            EXPECT_LE(erased[target], flickerPixels) << beta << " target " << target;
        }
    }
}

namespace {
const Timeline& timelineAt(float beta) {
    // Each speed is recorded once, at its first use. The references handed out stay valid while
    // more speeds are added, since a std::map does not move its elements. The key is the float
    // itself, so callers have to pass the same value to find the same timeline.
    static std::map<float, Timeline> timelines;
    if (!timelines.count(beta)) {
        Harness h(beta);
        timelines[beta] = recordObservations(h.state, h.screen)->timeline;
    }
    return timelines[beta];
}

PlaybackState afterControls(const Timeline& t, const std::vector<Control>& controls) {
    // A default state plays picture 0 at speed 1. The controls act on it one after the other with
    // no time passing between them, so the picture moves only through the controls.
    PlaybackState state;
    for (const Control control : controls) state = applyControl(t, state, control);
    return state;
}
}  // namespace

TEST(PresenterMode, StatusTellsTheMomentarySystemOfTheTurnArounds) {
    using C = Control;
    // At 0.8 the first sweep control lands on +0.80c and the next ones on +0.70c and +0.60c, so
    // three onward and one back give +0.70c. At 0.9999 the first lands on the full speed and ten
    // more go down by tenths, which makes 0.00c the eleventh.
    struct Case {
        float beta;
        std::vector<Control> controls;  // from observation 1's first picture
        const char* status;
    } cases[] = {
        {0.8f, {}, "PLAYING  speed 1  observation 1, out-trip, 0.00 s"},
        {0.8f, {C::PlayOrPause, C::SweepOnward},
         "PAUSED  speed 1  observation 1, out-trip, magenta in system +0.80c, 6.00 s"},
        {0.8f, {C::SweepOnward, C::SweepOnward, C::SweepOnward, C::SweepBack},
         "PLAYING  speed 1  observation 1, out-trip, magenta in system +0.70c, 7.33 s"},
        {0.8f, {C::QuarterSpeed, C::NextPhase}, "PLAYING  speed 1/4  observation 1, turn-around, magenta in system 0.00c, 16.68 s"},
        {0.8f, {C::PlayOrPause, C::NextPhase, C::NextPhase, C::NextPhase, C::SweepBack, C::SweepBack},
         "PAUSED  speed 1  observation 1, way back, magenta in system -0.70c, 27.01 s"},
        {0.8f, {C::NextPhase, C::NextPhase, C::NextPhase}, "PLAYING  speed 1  observation 1, pause, 34.36 s"},
        {0.8f, {C::ObservationEnd, C::NextPhase, C::NextPhase},
         "PLAYING  speed 1  observation 2, momentary system +0.80c, 10.02 s"},
        {0.8f, {C::ObservationEnd, C::NextPhase, C::SweepOnward, C::SweepOnward},
         "PLAYING  speed 1  observation 2, momentary system +0.70c, 12.54 s"},
        {0.8f, {C::ObservationEnd, C::NextPhase, C::NextPhase, C::NextPhase},
         "PLAYING  speed 1  observation 2, momentary system 0.00c, 17.34 s"},
        // The way back's first whole picture, after the one that shows TravTwin and the hands erased at 23.68 s.
        {0.8f, {C::PlayOrPause, C::ObservationEnd, C::NextPhase, C::NextPhase, C::NextPhase, C::NextPhase},
         "PAUSED  speed 1  observation 2, way back, 23.70 s"},
        {0.8f, {C::ObservationEnd, C::NextPhase, C::ObservationEnd, C::SweepBack},
         "PLAYING  speed 1  observation 2, momentary system -0.80c, 22.68 s"},
        {0.5f, {C::PlayOrPause, C::SweepOnward, C::NextPicture},
         "PAUSED  speed 1  observation 1, out-trip, magenta in system +0.50c, 12.53 s"},
        {0.9999f, {C::SweepOnward, C::SweepOnward, C::SweepOnward, C::SweepOnward, C::SweepOnward, C::SweepOnward,
                   C::SweepOnward, C::SweepOnward, C::SweepOnward, C::SweepOnward, C::SweepOnward},
         "PLAYING  speed 1  observation 1, out-trip, magenta in system 0.00c, 16.67 s"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.status, statusText(timelineAt(c.beta), afterControls(timelineAt(c.beta), c.controls)))
            << c.beta << " " << c.status;
}

TEST(PresenterMode, SweepKeysStepTheMomentarySpeedATenthOfCAtATimeBothWays) {
    struct Case {
        float beta;
        bool observation2;
        std::vector<const char*> speeds;  // the landings' speeds, from +v to -v
    } cases[] = {
        {0.5f, false, {"+0.50c", "+0.40c", "+0.30c", "+0.20c", "+0.10c", "0.00c", "-0.10c", "-0.20c", "-0.30c", "-0.40c", "-0.50c"}},
        {0.8f, true, {"+0.80c", "+0.70c", "+0.60c", "+0.50c", "+0.40c", "+0.30c", "+0.20c", "+0.10c", "0.00c", "-0.11c",
                      "-0.21c", "-0.30c", "-0.40c", "-0.50c", "-0.60c", "-0.70c", "-0.80c"}},
        {0.1f, false, {"+0.09c", "0.00c", "-0.09c"}},
        {0.1f, true, {"+0.10c", "0.00c", "-0.14c"}},
    };
    for (const Case& c : cases) {
        const Timeline& t = timelineAt(c.beta);
        PlaybackState state;
        // The end of observation 1 is its pause, and the next phase after it begins observation 2.
        if (c.observation2) state = afterControls(t, {Control::ObservationEnd, Control::NextPhase});
        const std::string prefix = c.observation2 ? "momentary system " : "magenta in system ";
        const auto speedShown = [&](const PlaybackState& s) {
            const std::string status = statusText(t, s);
            const std::size_t at = status.find(prefix);
            // Cuts out the text between the prefix and the next comma, so "momentary system
            // +0.80c, 10.02 s" gives "+0.80c". A status without the prefix comes back whole and
            // shows up in the failed comparison.
            return at == std::string::npos ? status : status.substr(at + prefix.size(), status.find(',', at) - at - prefix.size());
        };
        std::vector<std::string> onward;
        std::vector<std::size_t> landings;
        // Sweeps on until a press no longer moves the picture, which is how the last landing shows
        // itself; that last press is not recorded.
        for (std::size_t previous = state.picture;; previous = state.picture) {
            state = applyControl(t, state, Control::SweepOnward);
            if (state.picture == previous) break;
            onward.push_back(speedShown(state));
            landings.push_back(state.picture);
        }
        EXPECT_EQ(std::vector<std::string>(c.speeds.begin(), c.speeds.end()), onward) << c.beta;
        // Between the ends, each lands on the first picture at or past its tenth of c: the one before is short of it.
        for (std::size_t k = 1; k + 1 < landings.size(); ++k) {
            // At 0.5, landing k = 1 belongs to (5 - 1) / 10 = 0.4 and k = 9 to -0.4. The first and
            // last landings are left out because they sit at the ends of the sweep and not on a
            // tenth.
            const double tenth = (std::round(c.beta * 10) - static_cast<double>(k)) / 10;
            // The small margin allows for rounding in the recorded speeds. A landing may lie a
            // little past its tenth, as -0.11c does in the list above, since pictures come in
            // steps.
            EXPECT_LE(t[landings[k]].momentaryBeta, tenth + 1e-5) << c.beta << " " << k;
            EXPECT_GT(t[landings[k] - 1].momentaryBeta, tenth + 1e-5) << c.beta << " " << k;
        }
        std::vector<std::size_t> back;
        state = applyControl(t, state, Control::ObservationEnd);
        for (std::size_t previous = state.picture;; previous = state.picture) {
            state = applyControl(t, state, Control::SweepBack);
            if (state.picture == previous) break;
            // Landings are met from the last to the first, so each goes in at the front and the
            // list can be compared with the onward one.
            back.insert(back.begin(), state.picture);
        }
        EXPECT_EQ(landings, back) << c.beta;
    }
}

namespace {
// The presents from a time on (counted from observation 1), up to the end of the run.
std::vector<Shown> shownFrom(const PresenterRun& run, double secondsIntoRun) {
    return {run.shown.begin() + static_cast<std::ptrdiff_t>(presentAt(run.shown, seconds(3 + secondsIntoRun))),
            run.shown.end()};
}

bool allShow(const std::vector<Shown>& shown, std::size_t hash) {
    // True for an empty list too, so a test that depends on there being a present has to check
    // that separately.
    return std::all_of(shown.begin(), shown.end(), [&](const Shown& s) { return s.hash == hash; });
}
}  // namespace

TEST(PresenterMode, AtTheFinalPromptLeftPageUpAndHomeGoBackIntoObservation2Paused) {
    const Reference& reference = referenceAtHalf();
    const Timeline& t = reference.timeline;
    // The expected pictures come from applying the same controls to a paused state at the run's
    // last picture. Left is the exception: from the prompt it leads to the last picture itself and
    // not to the one before.
    PlaybackState atEnd;
    atEnd.picture = t.last();
    atEnd.paused = true;
    const struct Case {
        const char* what;
        std::string key;
        std::size_t expected;
    } cases[] = {
        {"Left: observation 2's last picture", keys::left, t.last()},
        {"Page Up: the start of its last phase", keys::pageUp, applyControl(t, atEnd, Control::EarlierPhase).picture},
        {"Home: the start of observation 2", keys::home, applyControl(t, atEnd, Control::ObservationStart).picture},
    };
    // Without this difference Page Up and Home would expect the same picture and could not be told
    // apart.
    ASSERT_LT(t.observationStart(t.last()), t.phaseStart(t.last()));
    for (const Case& c : cases) {
        PresenterRun run("0.5\r");
        run.keyAt(1, keys::escape);  // the final prompt at once
        run.keyAt(2, c.key);
        run.go(true);
        // The run is left paused with no more keys, so the script runs out and the program has not
        // ended.
        EXPECT_FALSE(run.ended) << c.what;
        const std::vector<Shown> after = shownFrom(run, 2);
        ASSERT_FALSE(after.empty()) << c.what;
        EXPECT_EQ(seconds(3 + 2), after.front().at) << c.what;
        // Paused: the picture stays, whatever the status does.
        EXPECT_TRUE(allShow(after, reference.hashes[c.expected])) << c.what;
        EXPECT_EQ("PAUSED", run.overlays[presentAt(run.shown, seconds(3 + 2))].status.substr(0, 6)) << c.what;
        // Going back from the prompt has to return the program to its presenting stage, and it
        // must still be there when the script runs out.
        EXPECT_EQ(ProgramStage::Presenting, run.stages.back()) << c.what;
    }
}

TEST(PresenterMode, BackFromTheFinalPromptPlaysOnToItAgain) {
    const Reference& reference = referenceAtHalf();
    PresenterRun run("0.5\r");
    run.keyAt(1, keys::escape);
    run.keyAt(2, keys::pageUp);   // observation 2's way back, paused
    run.keyAt(3, " ");            // plays on to the end: 868 pictures, some 15 s
    run.keyAt(30, keys::left);    // from the final prompt again
    run.keyAt(31, keys::escape);  // and straight back to it
    run.keyAt(32, " ");           // ends
    run.go(true);
    EXPECT_TRUE(run.ended);
    // A second before the key at 30 s the playback has reached the final prompt by itself.
    EXPECT_EQ(defaultRunAtHalf().back().hash, hashShownAt(run, 29));
    EXPECT_EQ(reference.hashes[reference.timeline.last()], hashShownAt(run, 30.5));
    EXPECT_EQ(defaultRunAtHalf().back().hash, run.shown.back().hash);
}

TEST(PresenterMode, TheFinalPromptsOtherKeysAnswerAsAlwaysOrShowAPanel) {
    const std::size_t promptPicture = defaultRunAtHalf().back().hash;
    const struct Case {
        const char* what;
        std::vector<std::string> keys;  // at the final prompt, a second apart
        bool ended;
        ProgramStage stageAtEnd;
        long presentations;              // observation 1 to 2 played once, or once more when repeated
        std::vector<std::string> panel;  // over the picture after the keys
    } cases[] = {
        {"SPACE ends", {" "}, true, ProgramStage::FinalPrompt, 1, {}},
        {"ENTER asks for a new speed", {keys::enter}, false, ProgramStage::SpeedPrompt, 1, {}},
        {"a key of no control repeats", {"x"}, false, ProgramStage::FinalPrompt, 2, {}},
        {"an arrow up repeats too", {keys::up}, false, ProgramStage::FinalPrompt, 2, {}},
        {"H shows the help", {"h"}, false, ProgramStage::FinalPrompt, 1, helpLines()},
        {"L shows the legend", {"L"}, false, ProgramStage::FinalPrompt, 1, legendLines()},
        {"H again hides it", {"h", "H"}, false, ProgramStage::FinalPrompt, 1, {}},
        {"L after H swaps the panel", {"h", "l"}, false, ProgramStage::FinalPrompt, 1, legendLines()},
        {"controls of no use there do nothing", {keys::right, keys::end, "4", keys::escape, "k"}, false,
         ProgramStage::FinalPrompt, 1, {}},
        {"SPACE after the help ends", {"h", " "}, true, ProgramStage::FinalPrompt, 1, {}},
    };
    for (const Case& c : cases) {
        PresenterRun run("0.5\r");
        run.keyAt(1, keys::escape);
        double at = 2;
        // Keys come at 2 s, 3 s and so on, after the prompt that Esc brings at 1 s.
        for (const std::string& key : c.keys) run.keyAt(at++, key);
        run.go(true);
        EXPECT_EQ(c.ended, run.ended) << c.what;
        EXPECT_EQ(c.stageAtEnd, run.stages.back()) << c.what;
        // Each showing of the observations enters the presenting stage once, so a repeat counts 2
        // and a key that only opens a panel leaves it at 1.
        EXPECT_EQ(c.presentations, std::count(run.stages.begin(), run.stages.end(), ProgramStage::Presenting))
            << c.what;
        // Only a run still resting at its first final prompt can have a panel open; after an end,
        // a repeat or the speed prompt the panel must be gone.
        if (!c.ended && c.presentations == 1 && c.stageAtEnd == ProgramStage::FinalPrompt) {
            EXPECT_EQ(c.panel, run.platform.overlay.help) << c.what;
            // The panel is drawn over the picture on the screen only.
            EXPECT_TRUE(allShow(shownFrom(run, 1.5), promptPicture)) << c.what;
        } else {
            EXPECT_TRUE(run.platform.overlay.help.empty()) << c.what;
        }
    }
    // Repeating shows observation 1 from its first picture again.
    PresenterRun repeated("0.5\r");
    repeated.keyAt(1, keys::escape);
    repeated.keyAt(2, "x");
    repeated.go(true);
    EXPECT_EQ(referenceAtHalf().hashes[0], shownFrom(repeated, 2).front().hash);
}

TEST(PresenterMode, ITheIntroductionReturnsToTheSamePicturePaused) {
    const Reference& reference = referenceAtHalf();
    for (const bool paused : {true, false}) {
        PresenterRun run("0.5\r");
        if (paused) run.keyAt(10.5 / 60, " ");
        // The letter opens page 1, the key at 2 s leads on to page 2 and the one at 3 s returns to
        // the picture.
        run.keyAt(1, "i");
        run.keyAt(2, "a");  // page 1
        run.keyAt(3, "b");  // page 2
        run.keyAt(5, keys::right);
        run.keepRasters = true;
        run.go(true);
        // Both pages are shown in between, over nothing of the picture's.
        const std::size_t pageOne = presentAt(run.shown, seconds(3 + 1));
        // Taken from the run itself, because without a pause the picture on show at 1 s is not
        // fixed beforehand by the test.
        const std::size_t before = run.shown[pageOne - 1].hash;
        if (paused) {
            EXPECT_EQ(reference.hashes[10], before);
        }
        EXPECT_NE(before, run.shown[pageOne].hash) << paused;
        EXPECT_NE(run.shown[pageOne].hash, hashShownAt(run, 2.5)) << paused;
        EXPECT_TRUE(run.overlays[pageOne].status.empty()) << paused;
        // Back at the same picture, paused, until Right.
        const std::size_t back = presentAt(run.shown, seconds(3 + 3));
        // Compares the full rasters, since both pages were drawn over the picture and it must come
        // back complete.
        EXPECT_EQ(run.rasters[pageOne - 1], run.rasters[back]) << paused;
        EXPECT_EQ(before, hashShownAt(run, 4.9)) << paused;
        // The return is paused in both cases, even when the run was playing as the introduction
        // was asked for.
        EXPECT_EQ("PAUSED", run.overlays[back].status.substr(0, 6)) << paused;
        const auto picture = std::find(reference.hashes.begin(), reference.hashes.end(), before);
        ASSERT_NE(reference.hashes.end(), picture) << paused;
        // Right at 5 s must lead to the next picture by number, which shows that the place in the
        // recording came back along with the pixels.
        const std::size_t stepped = static_cast<std::size_t>(picture - reference.hashes.begin()) + 1;
        EXPECT_EQ(reference.hashes[stepped], hashShownAt(run, 5)) << paused;
    }
}

TEST(PresenterMode, IAtTheFinalPromptReturnsToIt) {
    PresenterRun run("0.5\r");
    run.keyAt(1, keys::escape);
    run.keyAt(2, "I");
    run.keyAt(3, "a");
    run.keyAt(4, "b");
    run.keyAt(5, " ");
    run.go(true);
    EXPECT_TRUE(run.ended);
    // At 3.5 s a page of the introduction is still up; the key at 4 s closes it, and the prompt's
    // own picture is back by 4.5 s.
    EXPECT_NE(defaultRunAtHalf().back().hash, hashShownAt(run, 3.5));
    EXPECT_EQ(defaultRunAtHalf().back().hash, hashShownAt(run, 4.5));
}

TEST(PresenterMode, LShowsTheLegendOverThePictureAndHSwapsItForTheHelp) {
    PresenterRun run("0.5\r");
    run.keyAt(10.5 / 60, " ");
    run.keyAt(1, "l");
    run.keyAt(2, "h");
    run.keyAt(3, "l");
    run.keyAt(4, "L");
    run.go(true);
    // The help member holds whichever panel is open, so help and legend cannot both be shown and
    // opening one replaces the other.
    const auto panelAt = [&](double at) { return run.overlays[presentAt(run.shown, seconds(3 + at))].help; };
    EXPECT_EQ(legendLines(), panelAt(1));
    EXPECT_EQ(helpLines(), panelAt(2));
    EXPECT_EQ(legendLines(), panelAt(3));
    EXPECT_TRUE(panelAt(4).empty());
    // From the pause on the picture stays number 10: the panels travel in the overlay and leave
    // the raster alone.
    EXPECT_TRUE(allShow(shownFrom(run, 0.5), referenceAtHalf().hashes[10]));
}

TEST(PresenterMode, TheStatusNamesTheHelpsKeyAtTheStartAndWhilePaused) {
    PresenterRun run("0.5\r");
    run.keyAt(10, " ");
    run.keyAt(11, " ");
    run.keyAt(12, keys::escape);
    run.go(true);
    const auto overlayAt = [&](double at) {
        // Takes the overlay of the last present at or before the time, including one made by a key
        // at that very time.
        return run.overlays[presentAt(run.shown, seconds(3 + at) + Ticks(1)) - 1];
    };
    const auto hinted = [](const ScreenOverlay& overlay) {
        return overlay.status.find("H: keys") != std::string::npos;
    };
    EXPECT_TRUE(hinted(overlayAt(0)));
    EXPECT_EQ(seconds(3 + 6), overlayAt(0).statusFadesAt);
    EXPECT_TRUE(hinted(overlayAt(5.9)));
    // After the six seconds the hint is gone from the status text as well, so a later status while
    // playing does not bring it back.
    EXPECT_FALSE(hinted(overlayAt(6.1)));
    EXPECT_TRUE(hinted(overlayAt(10)));
    EXPECT_EQ("PAUSED", overlayAt(10).status.substr(0, 6));
    EXPECT_FALSE(hinted(overlayAt(11.1)));
    // Resuming at 11 s sets the usual two seconds, 11 + 2 = 13, and not the six that the start
    // gets.
    EXPECT_EQ(seconds(3 + 13), overlayAt(11.1).statusFadesAt);
}
