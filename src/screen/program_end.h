#pragma once

class Screen;

// Thrown to end the program; caught only by the entry, which restores the display.
struct ProgramEnd {
    int exitStatus = 0;
};

// Ends the program with exit status 0; the display is restored by the entry.
[[noreturn]] void endProgram(Screen& screen);

// Ends the program on a refused operation: the message, then
// "Hit any key to return to system" on the next row, a key, then the end.
[[noreturn]] void failWithMessage(Screen& screen, const char* message, int exitStatus);
[[noreturn]] void illegalFunctionCall(Screen& screen);
