#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "presenter/controls.h"
#include "screen/key_event.h"

// A button of the touch page: its label, what a screen reader says, the key it
// types as the browser names it (key and code), how it sits in the grid, and
// its place among the page's buttons.
struct TouchButton {
    std::string_view label;
    std::string_view spoken;
    std::string_view webKey;
    std::string_view webCode;
    std::string_view look;
    int place = 0;
};

// A key text the queue holds and the control it stands for.
struct ControlKey {
    std::string text;
    Control control;
};

// One line of presenter mode's help: the keys as it shows them, what they do,
// the queued key texts that do it, and the touch page's buttons for it.
struct ControlLine {
    std::string_view keysShown;
    std::string_view does;
    std::vector<ControlKey> keys;
    std::vector<TouchButton> buttons;
};

// Every control of presenter mode, in the order of its help.
const std::vector<ControlLine>& controlTable();

// The control a queued key text stands for in presenter mode; none for any other key.
std::optional<Control> controlForKey(const std::string& key);

// Shift+Right and Shift+Left step a second; their queue text is the bare arrow's, so they are told by the event.
std::optional<Control> controlForShiftedArrow(const KeyEvent& event);

// The help overlay's lines in the language in use: a title, then each line of the table.
std::vector<std::string> helpLines();

// The touch page's buttons of every line, in their places, labelled in the language in use.
std::vector<TouchButton> touchButtons();
