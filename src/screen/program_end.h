#pragma once

// The ways the program ends, as exceptions: thrown from anywhere below the
// flow of the program and handled by it (src/app/program.cpp).

// Ends the program; caught only by the entry, which restores the display.
struct ProgramEnd {
    int exitStatus = 0;
};

// Ends the program after a message: a refused operation ("Illegal function
// call") or Ctrl+Break in the number input. The program shows the message and
// "Hit any key to return to system" on the next row, waits for a key, then ends
// with the exit status.
struct StopWithMessage {
    const char* message = "";
    int exitStatus = 1;
};

// Ends the program with exit status 0; the display is restored by the entry.
[[noreturn]] inline void endProgram() { throw ProgramEnd{0}; }

[[noreturn]] inline void illegalFunctionCall() { throw StopWithMessage{"Illegal function call", 1}; }
