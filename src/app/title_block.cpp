/*
 * Clears the screen before anything else, then sets cursor and colour anew for each of the two
 * lines tr looks up.
 */
#include "app/title_block.h"

#include "screen/palette.h"
#include "screen/program_title.h"
#include "screen/text.h"
#include "screen/translation.h"

void printTitleBlock(Screen& screen) {
    clearScreen(screen);
    setTextCursor(screen, 3, 15);
    setTextColour(screen, colour::lightCyan);
    printLine(screen, tr(programTitle));
    setTextCursor(screen, 5, 15);
    setTextColour(screen, colour::yellow);
    printLine(screen, tr(creditsLine));
}
