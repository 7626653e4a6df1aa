/*
 * Builds the legend by running a fixed table of English lines through translation, one by one and
 * in order, at each call.
 */
#include "presenter/legend.h"

#include "screen/translation.h"

// The static table is filled once and keeps the English text; N_ only marks each line for the
// translators. A sentence that runs over several entries is translated in those same pieces, so
// its entries must stay together and in order.
std::vector<std::string> legendLines() {
    // Translators: presenter mode's legend of the picture: a title, then lines of at most 64 characters;
    // a line that goes on from the one before begins with two spaces.
    static const char* const english[] = {
        N_("WHAT THE PICTURE SHOWS"),
        N_("Squares: HomeTwin below, white; TravTwin above, orange"),
        N_("  on the way out, green on the way back."),
        N_("Left half: HomeTwin's clocks and data; right: TravTwin's."),
        N_("Dial: the 100-year trip as a half circle; its hand points"),
        N_("  right at 0, up at 50 and left at 100 years."),
        N_("TravTwin's dials: the arc is orange out and green back and"),
        N_("  ends at TravTwin's own, shorter time for the trip."),
        N_("Upper clocks: a pair that HomeTwin's system holds"),
        N_("  simultaneous; lower clocks: a pair that TravTwin's holds."),
        N_("Primed (time', dist'): TravTwin's clock, and the distance"),
        N_("  as TravTwin's system measures it."),
        N_("Bars: the distance between the twins, left as HomeTwin"),
        N_("  measures it, right as TravTwin does; full height v x 50."),
        N_("Magenta: the turn-around, a run of momentary systems from"),
        N_("  +v through 0 to -v. Magenta arc on HomeTwin's lower dial:"),
        N_("  the years that TravTwin's out and back systems leave out;"),
        N_("  magenta read-outs pair those years with his return."),
    };
    // tr is called here and not in the table, so each call gives the language in use at that time.
    std::vector<std::string> lines;
    for (const char* line : english) lines.emplace_back(tr(line));
    return lines;
}
