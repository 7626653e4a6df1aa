#include "scene/data_panel.h"

#include "model/scene_state.h"
#include "screen/graphics.h"
#include "screen/palette.h"
#include "screen/text.h"
#include "screen/translation.h"

void drawObservationHeader(const SceneState& state, Screen& screen, std::string_view headerTemplate) {
    clearScreen(screen);
    setTextCursor(screen, 3, 35);
    setTextColour(screen, colour::lightCyan);
    printWithTemplate(screen, headerTemplate, state.beta);
}

void printDataPanel(const SceneState& s, Screen& screen) {
    // Translators: the read-outs, from column 8 (HomeTwin's, left) and 55 (TravTwin's, right). Keep
    // "####.##" where the number goes, and no more than 26 characters in all; the primed labels
    // are TravTwin's own measures. "Ys" years, "LYs" light-years: keep them where your language does.
    const std::string_view homeTime = tr("  time:####.## Ys");
    const std::string_view homeDistance = tr("< dist:####.## LYs");
    const std::string_view travTime = tr("  time':####.## Ys");
    const std::string_view travDistance = tr("  dist':####.## LYs>");

    setTextColour(screen, colourNumber(s.leftTopColour));
    setTextCursor(screen, 3, 8);
    printLine(screen, s.leftTitle);
    setTextCursor(screen, 7, 8);
    printWithTemplate(screen, homeTime, s.leftTopTime);
    setTextCursor(screen, 20, 8);
    printWithTemplate(screen, homeDistance, s.leftDistance);
    setTextColour(screen, colourNumber(s.leftBottomColour));
    setTextCursor(screen, 22, 8);
    printWithTemplate(screen, homeTime, s.leftBottomTime);

    setTextColour(screen, colourNumber(s.rightTopColour));
    setTextCursor(screen, 3, 55);
    printLine(screen, s.rightTitle);
    setTextCursor(screen, 7, 55);
    printWithTemplate(screen, travTime, s.rightTopTime);
    setTextColour(screen, colourNumber(s.rightBottomColour));
    setTextCursor(screen, 22, 55);
    printWithTemplate(screen, travTime, s.rightBottomTime);
    setTextCursor(screen, 20, 55);
    printWithTemplate(screen, travDistance, s.rightDistance);
}
