#pragma once

class Screen;

inline constexpr const char* creditsLine = "A teaching animation of special relativity";

// Clears the screen and prints the title (row 3) and the credits line (row 5)
// from column 15: the head of both introduction pages and of the speed prompt.
void printTitleBlock(Screen& screen);
