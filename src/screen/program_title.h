#pragma once

#include "screen/translation.h"

// The program's name: the window's title and the first line of the title block.
// Translators: the window's title and the title block's first line, from column 15: at most 66 characters.
// Keep "SOLVARiMEX".
inline constexpr const char* programTitle = N_("SOLVARiMEX: the TWIN PARADOX");
