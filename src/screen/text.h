#pragma once
#include <string_view>

class Screen;

// Blanks every pixel, puts the text cursor at row 1, column 1 and the graphics
// position at the centre pixel; keeps the text colour and the world window.
void clearScreen(Screen& screen);
void setTextCursor(Screen& screen, int row, int column);
void setTextColour(Screen& screen, int colour);
// Paints one character cell at the cursor (breaking the line first when the cursor is past column 80);
// a byte beyond ASCII paints a blank cell.
void printCharacter(Screen& screen, char character);
// The cells a UTF-8 text takes on the grid: one a character.
int textCells(std::string_view text);
// Column 1 of the next row; rows 1..29 scroll up when the cursor is on row 29 or 30.
void lineBreak(Screen& screen);
// Prints the UTF-8 text, breaking the line first when it does not fit the rest of the row, then breaks the line.
void printLine(Screen& screen, std::string_view text);
// Prints the text at the cursor with no line break and no fitting check.
void printPrompt(Screen& screen, std::string_view text);
// Prints a template with its digit field filled with the value, then breaks the line.
void printWithTemplate(Screen& screen, std::string_view numericTemplate, float value);
