#include "scene/observation_sequence.h"

#include "scene/clocks.h"
#include "scene/observations.h"
#include "scene/prompts.h"
#include "screen/keyboard.h"
#include "screen/program_end.h"
#include "screen/stage_scope.h"
#include "screen/text.h"

void pauseBetweenObservations(SceneState& s, Screen& screen) {
    const StageScope waiting(screen, ProgramStage::Pause);
    setTextColour(screen, promptColour);
    setTextCursor(screen, 1, 1);
    printLine(screen, "(Wait a sec...)");
    waitSecondsOrKey(screen, 3);
    if (pollKey(screen) == endKey) endProgram();
    eraseClockHands(s, screen);
}

void runObservationSequence(SceneState& s, Screen& screen, const RunListener& heard) {
    runHomeObservation(s, screen, heard);
    if (heard.phaseBegins) heard.phaseBegins(1, RunPhase::Pause);
    pauseBetweenObservations(s, screen);
    runTravelObservation(s, screen, heard);
}
