#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "screen/key_event.h"

// Key texts as the queue holds them: a key that yields a character is that
// character; one that yields none is character 0 followed by its PC scan code,
// with Shift and Ctrl giving the codes the PC keyboard gives them.
namespace keys {
inline std::string extended(int scanCode) { return std::string{'\0', static_cast<char>(scanCode)}; }
inline const std::string enter = "\r";
inline const std::string ctrlEnter = "\n";
inline const std::string backspace = "\b";
inline const std::string ctrlBackspace = "\x7f";
inline const std::string tab = "\t";
inline const std::string shiftTab = extended(15);
inline const std::string ctrlTab = extended(148);
inline const std::string escape = "\x1b";
inline const std::string ctrlC = "\x03";
inline const std::string ctrlBreak = std::string(2, '\0');
inline const std::string home = extended(71);
inline const std::string up = extended(72);
inline const std::string pageUp = extended(73);
inline const std::string left = extended(75);
inline const std::string right = extended(77);
inline const std::string end = extended(79);
inline const std::string down = extended(80);
inline const std::string pageDown = extended(81);
inline const std::string insert = extended(82);
inline const std::string del = extended(83);
inline const std::string ctrlLeft = extended(115);
inline const std::string ctrlRight = extended(116);
inline const std::string ctrlEnd = extended(117);
inline const std::string ctrlPageDown = extended(118);
inline const std::string ctrlHome = extended(119);
inline const std::string ctrlPageUp = extended(132);
inline const std::string ctrlUp = extended(141);
inline const std::string ctrlDown = extended(145);
inline const std::string ctrlInsert = extended(146);
inline const std::string ctrlDelete = extended(147);
// F1..F12, plain, with Shift and with Ctrl.
inline std::string function(int n) { return extended(n <= 10 ? 58 + n : 122 + n); }
inline std::string shiftFunction(int n) { return extended(n <= 10 ? 83 + n : 124 + n); }
inline std::string ctrlFunction(int n) { return extended(n <= 10 ? 93 + n : 126 + n); }
}  // namespace keys

// The key text a key-down queues, or empty text for a key that queues none
// (a modifier alone, a key unknown to the table, Ctrl with a character other
// than a letter). Characters other than printable ASCII queue as their UTF-8
// text, which no prompt takes. Alt chords never get here: see KeyPresses.
std::string keyText(const KeyEvent& down);

// A key-down whose key text is `text`, for scripts and tools; none when no key queues it.
std::optional<KeyEvent> keyDownFor(std::string_view text);
