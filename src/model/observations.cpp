#include "model/observations.h"

#include "model/scene_state.h"
#include "scene/data_panel.h"

void runHomeObservation(SceneState& state, Screen& screen) { drawObservationHeader(state, screen, "(v = #.##c)"); }

void runTravelObservation(SceneState& state, Screen& screen) { drawObservationHeader(state, screen, "(v =-#.##c)"); }
