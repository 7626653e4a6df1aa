#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "diagram/diagram_types.h"
#include "diagram/diagram_geometry.h"

class Screen;
struct SceneState;

// Draws on the screen's top-left diagramWidth x diagramHeight pixels, with
// no world window set, so that world points are pixels.

// A diagram template ("beta #.####") with its field filled, in the language's
// decimal separator, without the spaces that keep a read-out's width.
std::string filledTemplate(std::string_view numericTemplate, float value);

// The trip's layer: labels, axes and ticks, the light lines, the three
// worldlines and the turn-around event. Draws on what is there.
void drawTripLayer(Screen& screen, const SceneState& state);
// The picture's swept stretch, lines of simultaneity and marks, in that order.
void drawPictureParts(Screen& screen, const DiagramPicture& picture);
// Rectangles that hold every pixel drawPictureParts draws for the picture.
std::vector<DiagramChange> pictureAreas(const DiagramPicture& picture);
// The same for the parts that differ between two pictures, as each of them
// draws them: restored and drawn again, they turn the one into the other.
std::vector<DiagramChange> differingAreas(const DiagramPicture& was, const DiagramPicture& now);
