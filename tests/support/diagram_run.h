#pragma once
#include <functional>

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
