#pragma once
#include <functional>
#include <map>
#include <vector>

#include "diagram/diagram.h"
#include "scene/observation_sequence.h"
#include "support/harness.h"

// Plays observation 1, the pause and observation 2 at one speed on the
// scripted platform and calls `picture` at every frame pause, with the
// picture's state, the part of the run it belongs to and the screen.
inline void forEveryPicture(float beta, const std::function<void(const SceneState&, DiagramMoment, const Screen&)>& picture) {
    Harness run(beta);
    DiagramMoment moment;
    RunListener heard;
    heard.phaseBegins = [&](int observation, RunPhase phase) { moment = {observation, phase}; };
    run.screen.onFramePause = [&] { picture(run.state, moment, run.screen); };
    runObservationSequence(run.state, run.screen, heard);
}

struct RecordedPicture {
    SceneState state;
    DiagramMoment moment;
};

// The state and moment of every frame pause of a run at the speed, played
// once per test program: the diagram's tests share them.
inline const std::vector<RecordedPicture>& everyPictureAt(float beta) {
    static std::map<float, std::vector<RecordedPicture>> recorded;
    const auto found = recorded.find(beta);
    if (found != recorded.end()) return found->second;
    std::vector<RecordedPicture>& pictures = recorded[beta];
    forEveryPicture(beta, [&](const SceneState& s, DiagramMoment m, const Screen&) { pictures.push_back({s, m}); });
    return pictures;
}
