/*
 * Keeps presenter mode's keys, help text and touch buttons in one table, so that the three are
 * changed together. Key lookup, the help lines and the button list are all read from that table,
 * which is built once and not changed afterwards. Its texts stay untranslated in the table; the
 * help and the buttons translate them each time they are asked for.
 */
#include "presenter/control_table.h"

#include <algorithm>

#include "screen/key_table.h"
#include "screen/translation.h"
#include "screen/utf8.h"

namespace {
// The help's column where what a key does begins.
constexpr std::size_t helpKeyColumnWidth = 18;

// The order of the rows is the order of the help. A row without keys, such as Alt+Enter or the
// lines about the end, is help only: controlForKey finds nothing in it. The number that closes a
// button is its place among the buttons, independent of its row: Pause is 1 and Save 2, though
// Save's row comes much later. A new button needs a place of its own.
std::vector<ControlLine> makeTable() {
    // Translators: presenter mode's help, one line a key: the keys as shown (at most 17 characters)
    // and what they do, in one line of at most 64 characters with them. The touch page's buttons:
    // a short label (at most 12 characters) and what a screen reader says for it.
    return {
        {N_("Space or K"), N_("pause / resume"),
         {{" ", Control::PlayOrPause}, {"k", Control::PlayOrPause}, {"K", Control::PlayOrPause}},
         {{N_("Pause"), N_("Pause or resume"), "k", "KeyK", "wide", 1}}},
        {N_("Right / Left"), N_("next / previous picture (paused)"),
         {{keys::right, Control::NextPicture}, {keys::left, Control::PreviousPicture}},
         {{"\u25c0", N_("Step back"), "ArrowLeft", "ArrowLeft", "", 3},
          {"\u25b6", N_("Step forward"), "ArrowRight", "ArrowRight", "", 4}}},
        {N_("Shift+Right/Left"), N_("one second forward / back (paused)"),
         {{keys::ctrlRight, Control::SecondForward}, {keys::ctrlLeft, Control::SecondBack}},
         {}},
        {N_("Page Down"), N_("start of the next phase"),
         {{keys::pageDown, Control::NextPhase}},
         {{N_("Phase \u25b6\u25b6"), N_("Next phase"), "PageDown", "PageDown", "wide", 5}}},
        {N_("Page Up"), N_("start of this (or the previous) phase"), {{keys::pageUp, Control::EarlierPhase}}, {}},
        {N_("Home / End"), N_("start / end of this observation"),
         {{keys::home, Control::ObservationStart}, {keys::end, Control::ObservationEnd}},
         {}},
        {"1 2 3 4", N_("speed 1/4, 1/2, 1, 2"),
         {{"1", Control::QuarterSpeed}, {"2", Control::HalfSpeed}, {"3", Control::NormalSpeed},
          {"4", Control::DoubleSpeed}},
         {{"\u00bc\u00d7", N_("Quarter speed"), "1", "Digit1", "", 6},
          {"\u00bd\u00d7", N_("Half speed"), "2", "Digit2", "", 7},
          {"1\u00d7", N_("Normal speed"), "3", "Digit3", "", 8},
          {"2\u00d7", N_("Double speed"), "4", "Digit4", "", 9}}},
        {"S", N_("save the picture as PNG"),
         {{"s", Control::SavePicture}, {"S", Control::SavePicture}},
         {{N_("Save"), N_("Save the picture"), "s", "KeyS", "wide", 2}}},
        {N_("H or F1"), N_("show / hide this help"),
         {{"h", Control::ToggleHelp}, {"H", Control::ToggleHelp}, {keys::function(1), Control::ToggleHelp}},
         {}},
        {"Esc", N_("to the end and the final prompt"), {{keys::escape, Control::Finish}}, {}},
        {"] / [", N_("turn-around: momentary speed 0.1c on / back"),
         {{"]", Control::SweepOnward}, {"[", Control::SweepBack}},
         {{N_("\u25c0 0.1c"), N_("Momentary system back"), "[", "BracketLeft", "", 10},
          {N_("0.1c \u25b6"), N_("Momentary system onward"), "]", "BracketRight", "", 11}}},
        {"I", N_("the introduction again, then back here"),
         {{"i", Control::ShowIntroduction}, {"I", Control::ShowIntroduction}},
         {}},
        {"L", N_("show / hide the legend of the picture"),
         {{"l", Control::ToggleLegend}, {"L", Control::ToggleLegend}},
         {}},
        {"D", N_("show / hide the spacetime diagram"),
         {{"d", Control::ToggleDiagram}, {"D", Control::ToggleDiagram}},
         {}},
        {N_("Alt+Enter"), N_("full screen / window"), {}, {}},
        {N_("At the end:"), N_("SPACE ends, ENTER asks for a speed,"), {}, {}},
        {"", N_("Left, Page Up, Home go back (paused),"), {}, {}},
        {"", N_("H, I, L, D as here; any other key repeats"), {}, {}},
    };
}
}  // namespace

const std::vector<ControlLine>& controlTable() {
    // Built on the first call and kept to the program's end, so the reference handed out stays
    // valid.
    static const std::vector<ControlLine> table = makeTable();
    return table;
}

std::optional<Control> controlForKey(const std::string& key) {
    // The first row that binds the text wins, so a text bound a second time further down would
    // have no effect. The match is exact, which is why letters are listed in both cases.
    for (const ControlLine& line : controlTable())
        for (const ControlKey& bound : line.keys)
            if (bound.text == key) return bound.control;
    return std::nullopt;
}

// The table binds the one-second steps to the Ctrl+arrow texts, while its help names Shift; this
// function supplies the Shift form. It must be asked before controlForKey, which takes the bare
// arrow's text for a step of one picture. Only the press counts, not the release.
std::optional<Control> controlForShiftedArrow(const KeyEvent& event) {
    if (event.kind != KeyEvent::Kind::Down || !event.modifiers.shift) return std::nullopt;
    if (event.key == Key::Right) return Control::SecondForward;
    if (event.key == Key::Left) return Control::SecondBack;
    return std::nullopt;
}

std::vector<std::string> helpLines() {
    // Translators: the title of presenter mode's help.
    std::vector<std::string> lines{std::string(tr("PRESENTER KEYS"))};
    for (const ControlLine& line : controlTable()) {
        std::string text(tr(line.keysShown));
        // Counts characters rather than bytes, so translated key names with accents still line up.
        const std::size_t cells = decodeUtf8(text).size();
        // Pads to column 18, but leaves at least one space after a longer name: "Space or K" has
        // 10 characters and gets 8 spaces, a name of 18 gets 1.
        text.append(std::max(helpKeyColumnWidth, cells + 1) - cells, ' ');
        lines.push_back(text + std::string(tr(line.does)));
    }
    return lines;
}

std::vector<TouchButton> touchButtons() {
    std::vector<TouchButton> buttons;
    for (const ControlLine& line : controlTable())
        for (TouchButton button : line.buttons) {
            // The loop works on a copy of the button, so the shared table keeps the untranslated
            // text for the next call.
            button.label = tr(button.label);
            button.spoken = tr(button.spoken);
            buttons.push_back(button);
        }
    // Sorting by place frees the buttons' order from that of the help. std::sort does not keep
    // equal elements in order, so two buttons with the same place could come out either way round.
    std::sort(buttons.begin(), buttons.end(), [](const TouchButton& a, const TouchButton& b) { return a.place < b.place; });
    return buttons;
}
