// Writes the diagram that the Diagram itself draws beside the picture at the
// pause after observation 1, for a speed: a 640 x 480 palette PNG holding the
// diagram in its left columns, black to its right.
//   diagram_picture SPEED OUT.png
#include <cstdlib>
#include <iostream>

#include "display/png_image.h"
#include "presenter/diagram_beside.h"
#include "scene/observation_sequence.h"
#include "support/harness.h"

namespace {
struct PauseReached {};
}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: diagram_picture SPEED OUT.png\n";
        return 2;
    }
    Harness harness(std::strtof(argv[1], nullptr));
    DiagramMoment moment;
    RunListener listener;
    listener.phaseBegins = [&](int observation, RunPhase phase) { moment = {observation, phase}; };
    harness.platform.onPresent = [&](const Raster&, Ticks) {
        if (moment.phase != RunPhase::Pause) return;
        DiagramBeside beside;
        beside.diagram.startTrip(harness.state);
        beside.diagram.showPicture(harness.state, moment);
        Raster picture;
        picture.fill(0);
        for (int y = 0; y < Raster::height; ++y)
            for (int x = 0; x < beside.width(); ++x) picture.set(x, y, beside.row(y)[x]);
        writePng(picture, argv[2]);
        throw PauseReached{};
    };
    try {
        runObservationSequence(harness.state, harness.screen, listener);
    } catch (const PauseReached&) {
        return 0;
    }
    std::cerr << "diagram_picture: the run never reached the pause\n";
    return 1;
}
