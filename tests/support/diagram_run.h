#pragma once
#include <map>
#include <stdexcept>
#include <vector>

#include "diagram/diagram.h"
#include "scene/observation_sequence.h"
#include "support/harness.h"

struct RecordedPicture {
    SceneState state;
    DiagramMoment moment;
    bool framePause = false;  // else a picture that a wait shows
};

// The state and moment of every picture a run at the speed presents, the one
// second waits and the pause between the observations included, played once
// per test program: the diagram's tests share them.
inline const std::vector<RecordedPicture>& everyPictureAt(float beta) {
    static std::map<float, std::vector<RecordedPicture>> recorded;
    const auto found = recorded.find(beta);
    if (found != recorded.end()) return found->second;
    std::vector<RecordedPicture>& pictures = recorded[beta];
    Harness run(beta);
    run.platform.keepsLastPresented = false;
    DiagramMoment moment;
    RunListener heard;
    heard.phaseBegins = [&](int observation, RunPhase phase) { moment = {observation, phase}; };
    bool presented = false;
    run.platform.onPresent = [&](const Raster&, Ticks) {
        pictures.push_back({run.state, moment});
        presented = true;
    };
    // A frame pause presents its picture first, unless nothing changed.
    run.screen.onFramePause = [&] {
        if (!presented) pictures.push_back({run.state, moment});
        pictures.back().framePause = true;
        presented = false;
    };
    runObservationSequence(run.state, run.screen, heard);
    return pictures;
}

// The picture at the given frame pause of a run at the speed, counted from 0.
inline const RecordedPicture& framePauseAt(float beta, int framePause) {
    int pauses = 0;
    for (const RecordedPicture& picture : everyPictureAt(beta))
        if (picture.framePause && pauses++ == framePause) return picture;
    throw std::out_of_range("no such frame pause");
}
