/*
 * Ends the program by throwing ProgramEnd, at once or after a message that starts on a fresh row
 * and a wait; the stage set for the wait lasts until the throw leaves the function.
 */
#include "screen/program_end.h"

#include "screen/keyboard.h"
#include "screen/screen.h"
#include "screen/stage.h"
#include "screen/text.h"

void endProgram(Screen&) { throw ProgramEnd{0}; }

void failWithMessage(Screen& screen, const char* message, int exitStatus) {
    if (screen.text.column != 1) lineBreak(screen);
    printLine(screen, message);
    printLine(screen, "Hit any key to return to system");
    const StageScope waiting(screen, ProgramStage::AnyKeyMessage);
    waitSecondsOrKey(screen, 0);
    throw ProgramEnd{exitStatus};
}

void illegalFunctionCall(Screen& screen) { failWithMessage(screen, "Illegal function call", 1); }
