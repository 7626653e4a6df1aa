#pragma once
#include <string_view>

class Screen;
struct SceneState;

// Clears the screen and prints beta through the template at row 3, column 35 in colour 11.
void drawObservationHeader(const SceneState& state, Screen& screen, std::string_view headerTemplate);
// Prints the two titles and the six read-outs in their colours; leaves the text colour at rightBottomColour.
void printDataPanel(const SceneState& state, Screen& screen);
