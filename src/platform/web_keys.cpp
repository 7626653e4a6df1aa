/*
 * Turns one browser key-down into the key text the program queues, or leaves the key to the
 * browser. The decision keeps no state and runs as a chain in which the first match answers:
 * modifiers, then single printable characters, named keys, the cursor table and the function keys.
 * Order matters, since the later tests rely on the earlier ones having sent Alt and Meta shortcuts
 * away.
 */
#include "platform/web_keys.h"

#include <array>

#include "screen/key_queue.h"

namespace {
struct NamedKey {
    std::string_view name;
    int scanCode;
    int ctrlScanCode;  // 0: Ctrl gives the plain key's code
};

constexpr std::array<NamedKey, 10> cursorKeys = {{
    {"Home", 71, 119},
    {"ArrowUp", 72, 0},
    {"PageUp", 73, 132},
    {"ArrowLeft", 75, 115},
    {"ArrowRight", 77, 116},
    {"End", 79, 117},
    {"ArrowDown", 80, 0},
    {"PageDown", 81, 118},
    {"Insert", 82, 0},
    {"Delete", 83, 0},
}};

BrowserKeyAction queue(std::string text) { return {std::move(text), false}; }
BrowserKeyAction browserKey() { return {{}, true}; }

// F1..F12 with Shift and Ctrl as the PC keyboard codes them.
int functionScanCode(int n, bool shift, bool ctrl) {
    // Ctrl is tested first, so it wins over Shift. F11 and F12 do not follow on from F10, hence
    // two offsets each: F5 gives 63, 88 with Shift and 98 with Ctrl, while F11 gives 133, 135 and
    // 137.
    if (ctrl) return n <= 10 ? 93 + n : 126 + n;
    if (shift) return n <= 10 ? 83 + n : 124 + n;
    return n <= 10 ? 58 + n : 122 + n;
}

// "F1".."F12" as 1..12, anything else 0.
int functionNumber(std::string_view key) {
    if (key.size() < 2 || key.size() > 3 || key[0] != 'F') return 0;
    int n = 0;
    for (char c : key.substr(1)) {
        if (c < '0' || c > '9') return 0;
        n = n * 10 + (c - '0');
    }
    return n >= 1 && n <= 12 ? n : 0;
}

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
}  // namespace

BrowserKeyAction browserKeyAction(const BrowserKeyDown& event) {
    const std::string_view key = event.key;
    // Ctrl and Alt together on one character is AltGr on many layouts: the character counts.
    const bool altGraph = event.ctrl && event.alt;
    if (event.meta || (event.alt && !altGraph)) return browserKey();

    if (key.size() == 1 && key[0] >= 32 && key[0] <= 126) {
        const char c = key[0];
        if (!event.ctrl || altGraph) return queue(std::string(1, c));
        // Setting bit 0x20 folds the case, so Ctrl+C gives 3 with or without Shift or Caps Lock.
        if (isLetter(c)) return queue(std::string(1, static_cast<char>((c | 0x20) - 'a' + 1)));
        return browserKey();
    }
    // Only Ctrl and Alt together get this far; on a key that is no printable character they are a
    // shortcut, not AltGr.
    if (event.alt) return browserKey();

    if (key == "Enter") return queue(event.ctrl ? "\n" : keys::enter);
    if (key == "Backspace") return queue(event.ctrl ? "\x7f" : keys::backspace);
    if (key == "Tab") return queue(event.shift ? keys::extended(15) : keys::tab);
    if (key == "Escape") return queue(keys::escape);
    if ((key == "Pause" || key == "Cancel") && event.ctrl) return queue(keys::ctrlBreak);
    for (const NamedKey& named : cursorKeys) {
        if (key == named.name)
            return queue(keys::extended(event.ctrl && named.ctrlScanCode ? named.ctrlScanCode : named.scanCode));
    }
    if (const int n = functionNumber(key)) return queue(keys::extended(functionScanCode(n, event.shift, event.ctrl)));
    return browserKey();
}
