#pragma once

#include "scene/run_phase.h"

class Screen;
struct SceneState;

// "(Wait a sec...)", up to three seconds; SPACE ends the program.
void pauseBetweenObservations(SceneState& state, Screen& screen);

// Observation 1, the pause and observation 2, one repeat of the trip; `heard`
// hears each phase as it begins and each picture the next one completes.
void runObservationSequence(SceneState& state, Screen& screen, const RunListener& heard = {});
