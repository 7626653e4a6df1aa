#pragma once
#include <iosfwd>
#include <string>

#include "app/options.h"

class Screen;
struct SceneState;

inline constexpr const char* programTitle = "SOLVARiMEX: the TWIN PARADOX";
inline constexpr const char* creditsLine = "A teaching animation of special relativity";

// Whether the speed prompt accepts a speed: 0.1 to 0.9999 as single-precision values, both included.
constexpr bool speedAccepted(float beta) { return !(beta < 0.1f || beta > 0.9999f); }

// Runs the whole program: start-up, introduction pages, then the main loop.
// With a speed in the options, the introduction and the first speed prompt are
// left out and observation 1 starts at once. Never returns; the program ends by throwing ProgramEnd.
[[noreturn]] void runProgram(Screen& screen, const ProgramOptions& options = {});

// The entry's part above the platform: runs the program, gives the display back
// however it ends, and returns the exit status. A failure other than the
// program's end is told on one line of `errors` and gives status 1; anything
// that is not a std::exception is passed on after the display is restored.
int runProgramToEnd(Screen& screen, std::ostream& errors, const ProgramOptions& options = {});

enum class Introduction { Show, Skip };
// Start-up constants, the four data colours, the graphics mode and the introduction pages.
void startUp(SceneState& state, Screen& screen, Introduction intro = Introduction::Show);
// Clears the screen and prints the title (row 3) and the credits line (row 5) from column 15.
void printTitleBlock(Screen& screen);
// Title screen and speed prompt; returns with beta in 0.1 .. 0.9999 and the screen cleared.
void promptSpeed(SceneState& state, Screen& screen);
// "(Wait a sec...)", up to three seconds; SPACE ends the program.
void pauseBetweenObservations(SceneState& state, Screen& screen);

enum class FinalAnswer { NewSpeed, Repeat };
// The key prompt after observation 2; SPACE ends the program.
FinalAnswer finalPrompt(SceneState& state, Screen& screen);
