#pragma once
#include <optional>
#include <string>

#include "presenter/controls.h"
#include "screen/key_event.h"

// The control a queued key text stands for in presenter mode; none for any other key.
std::optional<Control> controlForKey(const std::string& key);

// Shift+Right and Shift+Left step a second; their queue text is the bare arrow's, so they are told by the event.
std::optional<Control> controlForShiftedArrow(const KeyEvent& event);
