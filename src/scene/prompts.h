#pragma once
#include <string_view>

#include "screen/palette.h"

// The colour of the speed prompt, the pause's text and the final prompt.
inline constexpr int promptColour = colour::lightCyan;
// The key that ends the program at the pause and at the final prompt.
inline constexpr std::string_view endKey = " ";
