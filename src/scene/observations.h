#pragma once

#include "scene/run_phase.h"

class Screen;
struct SceneState;

// Observation 1: the round trip as HomeTwin sees it. Starts with its own
// screen clear; returns with the last picture on screen and its hands drawn.
void runHomeObservation(SceneState& state, Screen& screen, const RunListener& heard = {});
// Observation 2: the round trip as TravTwin sees it, the turn-around as a run
// of momentary inertial systems. Returns with the colours at 7, 2, 2, 7.
void runTravelObservation(SceneState& state, Screen& screen, const RunListener& heard = {});
