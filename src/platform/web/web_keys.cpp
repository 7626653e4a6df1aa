/*
 * Turns the key value a browser reports into the program's KeyEvent, and tells from such an event
 * whether the browser keeps its own action. A value is tried as a name in the table, then as a
 * function key, then as a single typed character; one that matches none stays Key::Other with
 * character 0.
 */
#include "platform/web/web_keys.h"

#include <array>
#include <vector>

#include "screen/key_press.h"
#include "screen/key_table.h"
#include "screen/utf8.h"

namespace {
struct NamedKey {
    std::string_view name;
    Key key;
};

constexpr std::array<NamedKey, 22> namedKeys = {{
    {"Enter", Key::Enter},       {"Backspace", Key::Backspace},   {"Tab", Key::Tab},
    {"Escape", Key::Escape},     {"Pause", Key::Pause},           {"Cancel", Key::Pause},
    {"Home", Key::Home},         {"End", Key::End},               {"PageUp", Key::PageUp},
    {"PageDown", Key::PageDown}, {"ArrowUp", Key::Up},            {"ArrowDown", Key::Down},
    {"ArrowLeft", Key::Left},    {"ArrowRight", Key::Right},      {"Insert", Key::Insert},
    {"Delete", Key::Delete},     {"Shift", Key::Shift},           {"Control", Key::Ctrl},
    {"Alt", Key::Alt},           {"AltGraph", Key::AltGraph},     {"Meta", Key::Meta},
    {"OS", Key::Meta},
}};

// "F1".."F12" as 1..12, anything else 0.
int functionNumber(std::string_view key) {
    // A lone "F" is the typed letter, so it must give 0 and fall through to the character case.
    if (key.size() < 2 || key.size() > 3 || key[0] != 'F') return 0;
    int n = 0;
    for (char c : key.substr(1)) {
        if (c < '0' || c > '9') return 0;
        // "F12" gives 1, then 1 * 10 + 2 = 12; "F13" gives 13, which the range below turns into 0.
        n = n * 10 + (c - '0');
    }
    return n >= 1 && n <= 12 ? n : 0;
}
}  // namespace

KeyEvent browserKeyEvent(const BrowserKeyDown& event, KeyEvent::Kind kind) {
    KeyEvent out{kind, Key::Other, {event.shift, event.ctrl, event.alt, false, event.meta}, 0};
    for (const NamedKey& named : namedKeys) {
        if (event.key == named.name) {
            out.key = named.key;
            return out;
        }
    }
    if (const int n = functionNumber(event.key)) {
        out.key = functionKey(n);
        return out;
    }
    // Any other value of one character is the character typed; longer ones ("Dead", "F13") are keys unknown here.
    const std::vector<char32_t> characters = decodeUtf8(event.key);
    // Counted after decoding, as "é" is two bytes of UTF-8 but one character.
    if (characters.size() == 1) {
        out.character = characters[0];
        out.key = letterKey(characters[0]);
    }
    return out;
}

// An Alt chord stays with the browser even when keyText has text for it.
bool browserKeepsKey(const KeyEvent& down) { return isAltChord(down) || keyText(down).empty(); }
