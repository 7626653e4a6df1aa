#pragma once

// The program's name: the window's title and the first line of the title block.
inline constexpr const char* programTitle = "SOLVARiMEX: the TWIN PARADOX";
