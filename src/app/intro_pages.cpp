/*
 * Shows the two introduction pages one after the other, each held on the screen by a wait before
 * the program goes on. Each page is a constant with its number and its untranslated text, which is
 * translated only when drawn. Drawing runs from top to bottom through the screen's shared text
 * cursor: the title block comes first, and the page number and the body continue from the row
 * where the printing before them stopped. Only the prompt has a fixed row, so the text above it
 * has to stay short enough.
 */
#include "app/intro_pages.h"

#include <string>
#include <string_view>

#include "app/title_block.h"
#include "screen/keyboard.h"
#include "screen/palette.h"
#include "screen/screen.h"
#include "screen/stage_scope.h"
#include "screen/text.h"
#include "screen/translation.h"

namespace {
struct Page {
    const char* number;
    // Holds the source text marked with N_, not a translation, so it must pass through tr() before
    // it is printed. Each '\n' in it starts a new screen row.
    const char* body;
};

// Translators: the first introduction page, printed from row 7 to row 27 at most: at most 21 lines
// of at most 76 characters each (break the lines yourself; they are printed as they stand).
const Page pageOne = {"1/2", N_("This 'Vorlex Simulator' shows how the Paradox Twins measure up\n"
                               "each others' movement during the forth/back trip of the traveler,\n"
                               "in accordance with the relativistic Lorentz equations,\n"
                               "displaying also the instantaneous transition effects\n"
                               "experienced by the traveling twin at his return point\n"
                               "(limit case of continuous de- and accelerated return!).\n"
                               "\n"
                               "The two standpoints are shown: \n"
                               "1. Observation by HomeTwin (and corresponding data TravTwin)\n"
                               "2. Observation by TravTwin (and corresponding data HomeTwin)\n"
                               "HomeTwin shown as the lower square; TravTwin shown as the upper square. \n"
                               "Data shown: clocks of/by either twin, and distance bar;\n"
                               "left side: HomeTwin's data, right side: TravTwin's data.\n"
                               "\n"
                               "Colors:\n"
                               "HomeTwin white; TravTwin orange at forth trip, green at back trip;\n"
                               "magenta during 'instant' turning back (also data HomeTwin).")};

// Translators: the second introduction page, printed from row 7 to row 27 at most: at most 21 lines
// of at most 76 characters each (break the lines yourself; they are printed as they stand).
const Page pageTwo = {"2/2", N_("Travel time according to HomeTwin is set to 100 Ys (years): \n"
                               "50 years forth and 50 back, so either velocity is equal (+v and -v).\n"
                               "Distance reached according to HomeTwin = 50*v/c LYs (lightyears).\n"
                               "\n"
                               "Notice the equal duration of both trip halves, valid for either twin,\n"
                               "but with the contracted duration in the case of the traveler.\n"
                               "\n"
                               "Notice the intermediate interval of the homestayer left out of\n"
                               "both 'forth' and 'back' inertial systems of the traveler.\n"
                               "That interval is actually covered by his 'instantaneous' return event,\n"
                               "described as a succession of instantaneous (with constant time = \n"
                               "return time) inertial systems (from velocity v to 0 to -v)\n"
                               "through which he evolves.\n"
                               "Notice how these systems measure up distances, in function of velocity,\n"
                               "that evolve from the contracted value (of TravTwin's 'forth trip' system)\n"
                               "to the rest value (when he 'reaches' rest w.r.t. HomeTwin), and\n"
                               "back again to the contracted value (when he ends up to his\n"
                               "'back trip' system).\n"
                               "\n"
                               "> Choose velocity v, or rather, beta=v/c...")};

// The page number's place, and the column where the page's lines begin.
constexpr int numberColumn = 65;
// A line of the permitted 76 characters starting here ends in column 80 (5 + 76 - 1).
constexpr int bodyColumn = 5;

// Prints in the colour already set, from the cursor's current row down. "a\n\nb" takes three rows:
// "a", an empty one and "b". An empty body still prints one empty line.
void printBody(Screen& screen, std::string_view body) {
    for (;;) {
        const std::size_t end = body.find('\n');
        // Only the column is set; the row is the one the previous printLine left.
        setTextCursor(screen, screen.text.row, bodyColumn);
        printLine(screen, body.substr(0, end));
        // The last line has no '\n'. Leaving here also matters for the next statement: npos + 1
        // wraps to 0, which would remove nothing and loop for ever.
        if (end == std::string_view::npos) return;
        body.remove_prefix(end + 1);
    }
}

void showPage(Screen& screen, const Page& page) {
    printTitleBlock(screen);
    // Applies to the page number and the body, as printBody sets no colour.
    setTextColour(screen, colour::green);
    setTextCursor(screen, screen.text.row, numberColumn);
    printLine(screen, page.number);
    printBody(screen, tr(page.body));
    // Row 28 lies just below the longest body, 21 lines from row 7 to row 27. The prompt's 14
    // spaces then bring its text to column 15.
    setTextCursor(screen, 28, 1);
    setTextColour(screen, colour::lightCyan);
    // Translators: the prompt under an introduction page, from column 15 on: at most 66 characters.
    printLine(screen, std::string(14, ' ') + std::string(tr("-> PRESS KEY...")));
    // Lives until the function returns, so it spans the wait but not the drawing.
    const StageScope waiting(screen, ProgramStage::IntroPage);
    waitSecondsOrKey(screen, 0);
}
}  // namespace

// What pollKey returns is ignored, so the choice of key cannot skip a page or go back.
void showIntroPages(Screen& screen) {
    showPage(screen, pageOne);
    pollKey(screen);
    showPage(screen, pageTwo);
    pollKey(screen);
    pollKey(screen);
}
