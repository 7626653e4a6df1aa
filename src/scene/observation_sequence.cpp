/*
 * Plays one repeat of the trip on a shared scene state: the first observation, a short pause, then
 * the second. The first leaves its closing hands on screen, and the pause erases them while the
 * state still holds their times.
 */
#include "scene/observation_sequence.h"

#include "scene/clocks.h"
#include "scene/observations.h"
#include "scene/prompts.h"
#include "screen/keyboard.h"
#include "screen/program_end.h"
#include "screen/stage_scope.h"
#include "screen/text.h"
#include "screen/translation.h"

void pauseBetweenObservations(SceneState& s, Screen& screen) {
    const StageScope waiting(screen, ProgramStage::Pause);
    setTextColour(screen, promptColour);
    setTextCursor(screen, 1, 1);
    // Translators: the pause between the observations, on the top row over the picture: at most 40 characters.
    printLine(screen, tr("(Wait a sec...)"));
    waitSecondsOrKey(screen, 3);
    if (pollKey(screen) == endKey) endProgram();
    eraseClockHands(s, screen);
}

void runObservationSequence(SceneState& s, Screen& screen, const RunListener& heard) {
    runHomeObservation(s, screen, heard);
    // Announced before the pause draws, so a listener files its pictures under this phase.
    if (heard.phaseBegins) heard.phaseBegins(1, RunPhase::Pause);
    pauseBetweenObservations(s, screen);
    runTravelObservation(s, screen, heard);
}
