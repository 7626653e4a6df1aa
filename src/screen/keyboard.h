#pragma once
#include <string>
#include <string_view>

class Screen;

// Takes the oldest queued key out at once; empty text when none is queued.
std::string pollKey(Screen& screen);
// Returns when a key is pressed after the call began, or after n seconds
// (n = 0: no limit). Leaves the queue as it is.
void waitSecondsOrKey(Screen& screen, int seconds);
// Prints the prompt, reads and converts one typed line, asking again after
// "Redo from start" until the line is a number.
float readNumber(Screen& screen, std::string_view prompt);
