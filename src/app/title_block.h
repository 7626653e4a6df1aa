#pragma once

#include "screen/translation.h"

class Screen;

// Translators: the title block's second line, from column 15: at most 66 characters.
inline constexpr const char* creditsLine = N_("A teaching animation of special relativity");

// Clears the screen and prints the title (row 3) and the credits line (row 5)
// from column 15: the head of both introduction pages and of the speed prompt.
void printTitleBlock(Screen& screen);
