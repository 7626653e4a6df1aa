// Writes one picture of a run at 0.5 beside its spacetime diagram, 960 x 480,
// for the README: by default the middle of observation 2's turn-around.
#include <algorithm>
#include <charconv>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/program.h"
#include "diagram/diagram.h"
#include "display/png_image.h"
#include "model/scene_state.h"
#include "model/trip.h"
#include "platform/scripted/scripted_run.h"
#include "scene/observation_sequence.h"

namespace {
// Observation 1's 2002 frames, observation 2's 867 out-trip frames and the
// picture that parks TravTwin, then 34 of the 68 frames from v to 0.
constexpr int turnAroundMiddle = 2002 + 867 + 1 + 34;
constexpr int sideBySide = Raster::width + Diagram::width;

// Both pictures side by side, as colour indices row after row.
std::vector<std::uint8_t> pictureAndDiagramAt(int framePause) {
    ScriptedRun run;
    SceneState state;
    startUp(state, run.screen, Introduction::Skip);
    state.beta = 0.5f;
    deriveTrip(state);
    resetScene(state);
    Diagram diagram;
    diagram.startTrip(state);
    DiagramMoment moment;
    RunListener heard;
    heard.phaseBegins = [&](int observation, RunPhase phase) { moment = {observation, phase}; };
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(sideBySide) * Raster::height);
    int pauses = 0;
    run.screen.onFramePause = [&] {
        if (pauses++ != framePause) return;
        diagram.showPicture(state, moment);
        for (int y = 0; y < Raster::height; ++y) {
            std::uint8_t* out = &pixels[static_cast<std::size_t>(y) * sideBySide];
            std::copy_n(run.screen.raster.row(y), Raster::width, out);
            std::copy_n(diagram.row(y), Diagram::width, out + Raster::width);
        }
    };
    runObservationSequence(state, run.screen, heard);
    return pixels;
}
}  // namespace

int main(int argc, char** argv) {
    int framePause = turnAroundMiddle;
    const std::string_view pause = argc == 3 ? argv[2] : "";
    const bool pauseRead = pause.empty() || (std::from_chars(pause.data(), pause.data() + pause.size(), framePause).ptr ==
                                                 pause.data() + pause.size() &&
                                             framePause >= 0);
    if (argc < 2 || argc > 3 || std::string(argv[1]).starts_with("-") || !pauseRead) {
        std::cerr << "usage: twin-paradox-diagram-picture OUT.png [FRAME_PAUSE]\n";
        return 2;
    }
    try {
        writeIndexedPng(pictureAndDiagramAt(framePause).data(), sideBySide, Raster::height, sideBySide, argv[1]);
    } catch (const PngError& error) {
        std::cerr << "twin-paradox-diagram-picture: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
