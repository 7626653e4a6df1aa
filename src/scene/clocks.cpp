#include "scene/clocks.h"

#include "model/scene_state.h"

void drawDials(SceneState&, Screen&) {}
void drawClockHands(SceneState&, Screen&) {}
void eraseClockHands(SceneState&, Screen&) {}
