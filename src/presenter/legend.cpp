#include "presenter/legend.h"

const std::vector<std::string>& legendLines() {
    static const std::vector<std::string> lines = {
        "WHAT THE PICTURE SHOWS",
        "Squares: HomeTwin below, white; TravTwin above, orange",
        "  on the way out, green on the way back.",
        "Left half: HomeTwin's clocks and data; right: TravTwin's.",
        "Dial: the 100-year trip as a half circle; its hand points",
        "  right at 0, up at 50 and left at 100 years.",
        "TravTwin's dials: the arc is orange out and green back and",
        "  ends at TravTwin's own, shorter time for the trip.",
        "Upper clocks: a pair that HomeTwin's system holds",
        "  simultaneous; lower clocks: a pair that TravTwin's holds.",
        "Primed (time', dist'): TravTwin's clock, and the distance",
        "  as TravTwin's system measures it.",
        "Bars: the distance between the twins, left as HomeTwin",
        "  measures it, right as TravTwin does; full height v x 50.",
        "Magenta: the turn-around, a run of momentary systems from",
        "  +v through 0 to -v. Magenta arc on HomeTwin's lower dial:",
        "  the years that TravTwin's out and back systems leave out;",
        "  magenta read-outs pair those years with his return.",
    };
    return lines;
}
