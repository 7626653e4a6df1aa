#include "app/intro_pages.h"

#include <array>
#include <string>

#include "app/title_block.h"
#include "screen/keyboard.h"
#include "screen/palette.h"
#include "screen/stage_scope.h"
#include "screen/text.h"

namespace {
using Page = std::array<const char*, 22>;

const Page pageOne = {
    "                                                                1/2",
    "    This 'Vorlex Simulator' shows how the Paradox Twins measure up",
    "    each others' movement during the forth/back trip of the traveler,",
    "    in accordance with the relativistic Lorentz equations,",
    "    displaying also the instantaneous transition effects",
    "    experienced by the traveling twin at his return point",
    "    (limit case of continuous de- and accelerated return!).",
    "",
    "    The two standpoints are shown: ",
    "    1. Observation by HomeTwin (and corresponding data TravTwin)",
    "    2. Observation by TravTwin (and corresponding data HomeTwin)",
    "    HomeTwin shown as the lower square; TravTwin shown as the upper square. ",
    "    Data shown: clocks of/by either twin, and distance bar;",
    "    left side: HomeTwin's data, right side: TravTwin's data.",
    "",
    "    Colors:",
    "    HomeTwin white; TravTwin orange at forth trip, green at back trip;",
    "    magenta during 'instant' turning back (also data HomeTwin).",
    nullptr, nullptr, nullptr, nullptr,
};

const Page pageTwo = {
    "                                                                2/2",
    "    Travel time according to HomeTwin is set to 100 Ys (years): ",
    "    50 years forth and 50 back, so either velocity is equal (+v and -v).",
    "    Distance reached according to HomeTwin = 50*v/c LYs (lightyears).",
    "",
    "    Notice the equal duration of both trip halves, valid for either twin,",
    "    but with the contracted duration in the case of the traveler.",
    "",
    "    Notice the intermediate interval of the homestayer left out of",
    "    both 'forth' and 'back' inertial systems of the traveler.",
    "    That interval is actually covered by his 'instantaneous' return event,",
    "    described as a succession of instantaneous (with constant time = ",
    "    return time) inertial systems (from velocity v to 0 to -v)",
    "    through which he evolves.",
    "    Notice how these systems measure up distances, in function of velocity,",
    "    that evolve from the contracted value (of TravTwin's 'forth trip' system)",
    "    to the rest value (when he 'reaches' rest w.r.t. HomeTwin), and",
    "    back again to the contracted value (when he ends up to his",
    "    'back trip' system).",
    "",
    "    > Choose velocity v, or rather, beta=v/c...",
    "    ",
};

void showPage(Screen& screen, const Page& lines) {
    printTitleBlock(screen);
    setTextColour(screen, colour::green);
    for (const char* line : lines)
        if (line) printLine(screen, line);
    setTextCursor(screen, 28, 1);
    setTextColour(screen, colour::lightCyan);
    printLine(screen, std::string(14, ' ') + "-> PRESS KEY...");
    const StageScope waiting(screen, ProgramStage::IntroPage);
    waitSecondsOrKey(screen, 0);
}
}  // namespace

void showIntroPages(Screen& screen) {
    showPage(screen, pageOne);
    pollKey(screen);
    showPage(screen, pageTwo);
    pollKey(screen);
    pollKey(screen);
}
