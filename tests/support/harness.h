#pragma once
#include <vector>

#include "app/program.h"
#include "model/scene_state.h"
#include "model/trip.h"
#include "platform/scripted/scripted_run.h"
#include "screen/text.h"

// A screen on the scripted platform with the program's start-up done (both
// introduction pages paged through) and, optionally, a speed derived.
struct Harness : ScriptedRun {
    SceneState state;

    Harness() : ScriptedRun(noSpeed) {
        startUp(state, screen);
        clearScreen(screen);  // the second introduction page is still up
    }

    explicit Harness(float beta) : Harness() { setSpeed(beta); }

    void setSpeed(float beta) {
        state.beta = beta;
        deriveTrip(state);
        resetScene(state);
    }

    // Records the state at every frame pause from now on.
    std::vector<SceneState>& recordFrames() {
        screen.onFramePause = [this] { frames.push_back(state); };
        return frames;
    }

    std::vector<SceneState> frames;
};
