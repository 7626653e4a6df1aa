/*
 * Runs the presenter with scripted keys and checks the spacetime diagram that stands beside each
 * presented picture. The reference is a plain run of the observations at 0.5, kept as raster
 * hashes together with the scene state and run phase at each present. For a presented raster, the
 * diagram is drawn afresh from the state recorded with it and compared with the one on show. Saved
 * pictures are compared with raster and diagram joined as they were presented.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/program.h"
#include "display/combined_picture.h"
#include "presenter/diagram_beside.h"
#include "scene/observation_sequence.h"
#include "screen/key_table.h"
#include "screen/picture_saver.h"
#include "support/harness.h"

namespace {
std::size_t hashOf(const std::uint8_t* pixels, std::size_t size) {
    return std::hash<std::string_view>{}(std::string_view(reinterpret_cast<const char*>(pixels), size));
}

std::size_t rasterHash(const Raster& raster) { return hashOf(raster.pixels().data(), raster.pixels().size()); }

// What a side picture holds; 0 for none.
std::size_t sideHash(const SidePicture* side) {
    // Rows are gathered one by one because a side picture is reached through row() and width() and
    // may be narrower than the raster.
    if (!side) return 0;
    std::string pixels;
    for (int y = 0; y < Raster::height; ++y)
        pixels.append(reinterpret_cast<const char*>(side->row(y)), static_cast<std::size_t>(side->width()));
    return std::hash<std::string>{}(pixels);
}

// The diagram that a diagram of its own, started afresh, draws of a picture's state and part of the run.
std::size_t freshDiagramHash(const SceneState& state, DiagramMoment moment) {
    // Having no earlier pictures behind it, this diagram depends on the state and the moment
    // alone. A presenter's diagram that kept traces of earlier steps or jumps would hash
    // differently.
    DiagramBeside fresh;
    fresh.diagram.startTrip(state);
    fresh.diagram.showPicture(state, moment);
    return sideHash(&fresh);
}

// The default run's pictures at 0.5, each with the state and the part of the run at its present.
struct DefaultPictures {
    std::vector<std::size_t> rasters;
    std::vector<SceneState> states;
    std::vector<DiagramMoment> moments;

    DefaultPictures() {
        Harness h(0.5f);
        DiagramMoment moment;
        RunListener listener;
        // The phase last announced labels the presents that follow, so an announcement has to come
        // before its phase's first present.
        listener.phaseBegins = [&](int observation, RunPhase phase) { moment = {observation, phase}; };
        h.platform.onPresent = [&](const Raster& raster, Ticks) {
            rasters.push_back(rasterHash(raster));
            // Copied at the present itself, since the run goes on changing h.state.
            states.push_back(h.state);
            moments.push_back(moment);
        };
        runObservationSequence(h.state, h.screen, listener);
    }

    // Whether the side shows the diagram of a picture of the default run with that raster.
    bool showsDiagramOf(std::size_t raster, std::size_t side) const {
        // The same raster can be presented in more than one state, so a raster match with another
        // diagram does not end the search.
        for (std::size_t i = 0; i < rasters.size(); ++i)
            if (rasters[i] == raster && freshDiagramHash(states[i], moments[i]) == side) return true;
        return false;
    }
};

const DefaultPictures& defaultPictures() {
    // Built at the first call and then shared, so the full run is simulated once for the tests of
    // this program.
    static const DefaultPictures pictures;
    return pictures;
}

// Keeps each saved picture in memory, joined with its side picture, and reports success under the
// name of the first attempt.
class KeptPictures : public PictureSaver {
public:
    std::string save(const Raster& raster, const SidePicture* beside,
                     const std::function<std::string(int)>& nameForAttempt) override {
        saved.push_back(combinedPicture(raster, beside));
        return "Saved " + nameForAttempt(1);
    }
    std::vector<CombinedPicture> saved;
};

struct Shown {
    std::size_t raster = 0;
    std::size_t side = 0;  // 0: no diagram beside the picture
    Ticks at{0};
};

// The program at 0.5 with the options, every present recorded with the diagram beside it.
struct DiagramRun : ScriptedRun {
    DiagramRun() : ScriptedRun("0.5\r") {}
    std::vector<Shown> shown;
    std::vector<CombinedPicture> combined;  // at each present from keepFrom on
    // At this default no present is late enough to be kept; a test that needs the joined pictures
    // lowers it.
    Ticks keepFrom = Ticks::max();
    KeptPictures saver;

    DiagramRun& go(bool diagram) {
        platform.onPresent = [this](const Raster& raster, Ticks at) {
            // The side picture is read during the present, so the hash belongs to the diagram on
            // show with this raster.
            shown.push_back({rasterHash(raster), sideHash(platform.side), at});
            if (at >= keepFrom) combined.push_back(combinedPicture(raster, platform.side));
        };
        ProgramOptions options;
        options.presenter = true;
        options.diagram = diagram;
        play([&](Screen& s) { runProgram(s, options, &saver); });
        return *this;
    }
    // Keys at times counted from the start of observation 1 (the speed is typed at 3 s).
    void keyAt(double secondsIntoRun, const std::string& key) { platform.keyAt(seconds(3 + secondsIntoRun), key); }
    static Ticks at(double secondsIntoRun) { return seconds(3 + secondsIntoRun); }
};
}  // namespace

TEST(PresenterDiagram, DShowsAndHidesTheDiagramOfThePictureBesideIt) {
    for (const bool diagramAtFirst : {false, true}) {
        DiagramRun run;
        run.keyAt(2, "d");
        run.keyAt(4, "D");
        run.keyAt(6, keys::escape);
        run.go(diagramAtFirst);
        int before = 0, between = 0, after = 0;
        for (const Shown& s : run.shown) {
            if (s.at <= DiagramRun::at(0)) continue;  // the speed prompt's last picture and the first of the playback
            // The keys at 2 s and 4 s turn the diagram over and back, so between them it is the
            // opposite of the starting option: on if it began off, off if it began on.
            const bool shownNow = (s.at >= DiagramRun::at(2) && s.at < DiagramRun::at(4)) != diagramAtFirst;
            // From Esc on the final prompt is shown, which is no picture of the observations.
            if (s.at >= DiagramRun::at(6)) break;
            (s.at < DiagramRun::at(2) ? before : s.at < DiagramRun::at(4) ? between : after)++;
            if (!shownNow) {
                EXPECT_EQ(0u, s.side) << diagramAtFirst << " at " << s.at.count();
            } else {
                ASSERT_NE(0u, s.side) << diagramAtFirst << " at " << s.at.count();
                EXPECT_TRUE(defaultPictures().showsDiagramOf(s.raster, s.side)) << s.at.count();
            }
        }
        // Two seconds at 60 pictures a second give about 120 presents in each part; the lower
        // bounds make sure that the loop did check pictures.
        EXPECT_GT(before, 100);
        EXPECT_GT(between, 100);
        EXPECT_GT(after, 100);
    }
}

TEST(PresenterDiagram, StepsAndJumpsShowTheDiagramOfThePictureShown) {
    DiagramRun run;
    run.keyAt(1, " ");
    const std::vector<std::string> moves = {keys::right, keys::right, keys::left, keys::pageDown, keys::pageDown,
                                            "]", "]", "[", keys::end, keys::home, keys::pageDown, keys::pageUp,
                                            keys::ctrlRight, keys::end};
    // One move a second: the fourteen moves come at 2 s to 15 s and Esc at 16 s, so each has a
    // present of its own to check.
    for (std::size_t i = 0; i < moves.size(); ++i) run.keyAt(2 + static_cast<double>(i), moves[i]);
    const double end = 2 + static_cast<double>(moves.size());
    run.keyAt(end, keys::escape);
    run.go(true);
    int checked = 0;
    for (const Shown& s : run.shown) {
        if (s.at < DiagramRun::at(1) || s.at >= DiagramRun::at(end)) continue;
        ASSERT_NE(0u, s.side);
        EXPECT_TRUE(defaultPictures().showsDiagramOf(s.raster, s.side)) << s.at.count();
        ++checked;
    }
    // Each move must have led to at least one present, or the checks above would have passed over
    // it.
    EXPECT_GE(checked, static_cast<int>(moves.size()));
}

TEST(PresenterDiagram, SSavesThePictureWithTheDiagramBesideItOnlyWhileItIsShown) {
    DiagramRun run;
    run.keyAt(1, " ");
    run.keyAt(2, keys::right);
    run.keyAt(3, "s");
    run.keyAt(4, "d");
    run.keyAt(5, "s");
    run.keyAt(6, keys::escape);
    // The first joined picture kept is the one that Right brings at 2 s; as the run is paused, it
    // is still on show at the save at 3 s.
    run.keepFrom = DiagramRun::at(2);
    run.go(true);
    ASSERT_EQ(2u, run.saver.saved.size());
    ASSERT_FALSE(run.combined.empty());
    const CombinedPicture& shownAtFirstSave = run.combined.front();
    const CombinedPicture& first = run.saver.saved[0];
    // The raster's 640 columns and the diagram's 320 stand side by side.
    EXPECT_EQ(960, first.width);
    EXPECT_EQ(480, first.height);
    EXPECT_TRUE(first.pixels == shownAtFirstSave.pixels) << "the first save is not the picture and diagram shown";
    const CombinedPicture& second = run.saver.saved[1];
    EXPECT_EQ(640, second.width);
    // With the diagram hidden only the raster is saved, so it is compared with the left 640
    // columns of the earlier 960.
    for (int y = 0; y < 480; ++y)
        ASSERT_TRUE(std::equal(second.row(y), second.row(y) + 640, shownAtFirstSave.row(y))) << "row " << y;
}
