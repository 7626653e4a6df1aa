#pragma once
#include <optional>
#include <string>

#include "app/presenter_controls.h"

// The control a queued key text stands for in presenter mode; none for any other key.
std::optional<Control> controlForKey(const std::string& key);
