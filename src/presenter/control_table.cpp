#include "presenter/control_table.h"

#include <algorithm>

#include "screen/key_table.h"

namespace {
// The help's column where what a key does begins.
constexpr std::size_t helpKeyColumnWidth = 18;

std::vector<ControlLine> makeTable() {
    return {
        {"Space or K", "pause / resume",
         {{" ", Control::PlayOrPause}, {"k", Control::PlayOrPause}, {"K", Control::PlayOrPause}},
         {{"Pause", "Pause or resume", "k", "KeyK", "wide", 1}}},
        {"Right / Left", "next / previous picture (paused)",
         {{keys::right, Control::NextPicture}, {keys::left, Control::PreviousPicture}},
         {{"\u25c0", "Step back", "ArrowLeft", "ArrowLeft", "", 3},
          {"\u25b6", "Step forward", "ArrowRight", "ArrowRight", "", 4}}},
        {"Shift+Right/Left", "one second forward / back (paused)",
         {{keys::ctrlRight, Control::SecondForward}, {keys::ctrlLeft, Control::SecondBack}},
         {}},
        {"Page Down", "start of the next phase",
         {{keys::pageDown, Control::NextPhase}},
         {{"Phase \u25b6\u25b6", "Next phase", "PageDown", "PageDown", "wide", 5}}},
        {"Page Up", "start of this (or the previous) phase", {{keys::pageUp, Control::EarlierPhase}}, {}},
        {"Home / End", "start / end of this observation",
         {{keys::home, Control::ObservationStart}, {keys::end, Control::ObservationEnd}},
         {}},
        {"1 2 3 4", "speed 1/4, 1/2, 1, 2",
         {{"1", Control::QuarterSpeed}, {"2", Control::HalfSpeed}, {"3", Control::NormalSpeed},
          {"4", Control::DoubleSpeed}},
         {{"\u00bc\u00d7", "Quarter speed", "1", "Digit1", "", 6},
          {"\u00bd\u00d7", "Half speed", "2", "Digit2", "", 7},
          {"1\u00d7", "Normal speed", "3", "Digit3", "", 8},
          {"2\u00d7", "Double speed", "4", "Digit4", "", 9}}},
        {"S", "save the picture as PNG",
         {{"s", Control::SavePicture}, {"S", Control::SavePicture}},
         {{"Save", "Save the picture", "s", "KeyS", "wide", 2}}},
        {"H or F1", "show / hide this help",
         {{"h", Control::ToggleHelp}, {"H", Control::ToggleHelp}, {keys::function(1), Control::ToggleHelp}},
         {}},
        {"Esc", "to the end and the final prompt", {{keys::escape, Control::Finish}}, {}},
        {"] / [", "turn-around: momentary speed 0.1c on / back",
         {{"]", Control::SweepOnward}, {"[", Control::SweepBack}},
         {{"\u25c0 0.1c", "Momentary system back", "[", "BracketLeft", "", 10},
          {"0.1c \u25b6", "Momentary system onward", "]", "BracketRight", "", 11}}},
        {"I", "the introduction again, then back here",
         {{"i", Control::ShowIntroduction}, {"I", Control::ShowIntroduction}},
         {}},
        {"L", "show / hide the legend of the picture",
         {{"l", Control::ToggleLegend}, {"L", Control::ToggleLegend}},
         {}},
        {"D", "show / hide the spacetime diagram",
         {{"d", Control::ToggleDiagram}, {"D", Control::ToggleDiagram}},
         {}},
        {"Alt+Enter", "full screen / window", {}, {}},
        {"At the end:", "SPACE ends, ENTER asks for a speed,", {}, {}},
        {"", "Left, Page Up, Home go back (paused),", {}, {}},
        {"", "H, I, L, D as here; any other key repeats", {}, {}},
    };
}
}  // namespace

const std::vector<ControlLine>& controlTable() {
    static const std::vector<ControlLine> table = makeTable();
    return table;
}

std::optional<Control> controlForKey(const std::string& key) {
    for (const ControlLine& line : controlTable())
        for (const ControlKey& bound : line.keys)
            if (bound.text == key) return bound.control;
    return std::nullopt;
}

std::optional<Control> controlForShiftedArrow(const KeyEvent& event) {
    if (event.kind != KeyEvent::Kind::Down || !event.modifiers.shift) return std::nullopt;
    if (event.key == Key::Right) return Control::SecondForward;
    if (event.key == Key::Left) return Control::SecondBack;
    return std::nullopt;
}

const std::vector<std::string>& helpLines() {
    static const std::vector<std::string> lines = [] {
        std::vector<std::string> made{"PRESENTER KEYS"};
        for (const ControlLine& line : controlTable()) {
            std::string text(line.keysShown);
            text.resize(std::max(helpKeyColumnWidth, text.size() + 1), ' ');
            made.push_back(text + std::string(line.does));
        }
        return made;
    }();
    return lines;
}

std::vector<TouchButton> touchButtons() {
    std::vector<TouchButton> buttons;
    for (const ControlLine& line : controlTable()) buttons.insert(buttons.end(), line.buttons.begin(), line.buttons.end());
    std::sort(buttons.begin(), buttons.end(), [](const TouchButton& a, const TouchButton& b) { return a.place < b.place; });
    return buttons;
}
