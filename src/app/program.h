#pragma once
#include <cstdio>
#include <iosfwd>
#include <string>

class PictureSaver;
#include "app/options.h"

class Screen;
struct SceneState;
struct StopWithMessage;

// Runs the whole program: start-up, introduction pages, then the main loop.
// With a speed in the options, the introduction and the first speed prompt are
// left out and observation 1 starts at once. In presenter mode, pictures saved
// with S go to `pictures`. Never returns; the program ends by throwing
// ProgramEnd, after the message and a key when it stops with one.
[[noreturn]] void runProgram(Screen& screen, const ProgramOptions& options = {}, PictureSaver* pictures = nullptr);

// Shows the message of a stop below the text, then "Hit any key to return to
// system", waits for a key and ends the program with the stop's exit status.
[[noreturn]] void endAfterMessage(Screen& screen, const StopWithMessage& stop);

// The entry's part above the platform: runs the program, gives the display back
// however it ends, and returns the exit status. A failure other than the
// program's end is told on one line of `errors` and gives status 1; anything
// that is not a std::exception is passed on after the display is restored.
int runProgramToEnd(Screen& screen, std::ostream& errors, const ProgramOptions& options = {},
                    PictureSaver* pictures = nullptr);
// The same, telling the failure through a C stream: the page links no iostreams.
int runProgramToEnd(Screen& screen, std::FILE* errors, const ProgramOptions& options = {},
                    PictureSaver* pictures = nullptr);

enum class Introduction { Show, Skip };
// Start-up constants, the four data colours, the graphics mode and the introduction pages.
void startUp(SceneState& state, Screen& screen, Introduction intro = Introduction::Show);
// Title screen and speed prompt; returns with beta in 0.1 .. 0.9999 and the screen cleared.
void promptSpeed(SceneState& state, Screen& screen);

enum class FinalAnswer { NewSpeed, Repeat };
// The key prompt after observation 2; SPACE ends the program.
FinalAnswer finalPrompt(SceneState& state, Screen& screen);
