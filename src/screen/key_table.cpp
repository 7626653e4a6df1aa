/*
 * Translates between key events and the texts the key queue holds, in both directions. keyText
 * looks a key up in the table of named keys first, then handles Ctrl with a letter, and last takes
 * the typed character as UTF-8. keyDownFor runs the other way: it searches the same table, tries
 * the Ctrl+letter codes, and accepts a plain character after keyText has given the same text back.
 * Nothing is kept between calls.
 */
#include "screen/key_table.h"

#include "screen/utf8.h"

namespace {
// The texts of a key the table names: plain, with Shift, with Ctrl. Ctrl
// wins over Shift, as on the PC.
struct NamedTexts {
    std::string plain, shifted, ctrl;
};

NamedTexts same(const std::string& text) { return {text, text, text}; }
NamedTexts withCtrl(const std::string& plain, const std::string& ctrl) { return {plain, plain, ctrl}; }

// The search in keyDownFor runs from here to lastNamedKey and dereferences each lookup unchecked,
// so a key added to the enum between the two needs its texts in namedKeyTexts.
constexpr Key firstNamedKey = Key::Enter;
constexpr Key lastNamedKey = Key::F12;

std::optional<NamedTexts> namedKeyTexts(Key key) {
    switch (key) {
        case Key::Enter: return withCtrl(keys::enter, keys::ctrlEnter);
        case Key::Backspace: return withCtrl(keys::backspace, keys::ctrlBackspace);
        case Key::Tab: return NamedTexts{keys::tab, keys::shiftTab, keys::ctrlTab};
        case Key::Escape: return same(keys::escape);
        // Pause queues nothing unless Ctrl is held; the two empty texts say so.
        case Key::Pause: return NamedTexts{{}, {}, keys::ctrlBreak};
        case Key::Home: return withCtrl(keys::home, keys::ctrlHome);
        case Key::End: return withCtrl(keys::end, keys::ctrlEnd);
        case Key::PageUp: return withCtrl(keys::pageUp, keys::ctrlPageUp);
        case Key::PageDown: return withCtrl(keys::pageDown, keys::ctrlPageDown);
        case Key::Up: return withCtrl(keys::up, keys::ctrlUp);
        case Key::Down: return withCtrl(keys::down, keys::ctrlDown);
        case Key::Left: return withCtrl(keys::left, keys::ctrlLeft);
        case Key::Right: return withCtrl(keys::right, keys::ctrlRight);
        case Key::Insert: return withCtrl(keys::insert, keys::ctrlInsert);
        case Key::Delete: return withCtrl(keys::del, keys::ctrlDelete);
        default: break;
    }
    if (key >= Key::F1 && key <= Key::F12) {
        const int n = static_cast<int>(key) - static_cast<int>(Key::F1) + 1;
        return NamedTexts{keys::function(n), keys::shiftFunction(n), keys::ctrlFunction(n)};
    }
    return std::nullopt;
}

bool isLetter(Key key) { return key >= Key::A && key <= Key::Z; }

// AltGr, or Ctrl+Alt standing in for it on some systems: the character typed is what counts.
bool typedWithAltGraph(const KeyEvent& down) {
    return down.character != 0 && (down.modifiers.altGraph || (down.modifiers.ctrl && down.modifiers.alt));
}
}  // namespace

std::string keyText(const KeyEvent& down) {
    if (down.kind != KeyEvent::Kind::Down || down.modifiers.meta) return {};
    // Ctrl+Alt+Q typing "@" counts as "@" here, not as Ctrl+Q.
    const bool ctrl = down.modifiers.ctrl && !typedWithAltGraph(down);
    // A named key is settled here even when its text is empty, so a character reported along with
    // it is ignored.
    if (const std::optional<NamedTexts> named = namedKeyTexts(down.key))
        return ctrl ? named->ctrl : down.modifiers.shift ? named->shifted : named->plain;
    // Ctrl+A to Ctrl+Z give codes 1 to 26: C is two places after A, so Ctrl+C gives 3.
    if (ctrl && isLetter(down.key)) return std::string(1, static_cast<char>(static_cast<int>(down.key) - static_cast<int>(Key::A) + 1));
    const char32_t c = down.character;
    // Ctrl with any other character is the browser's (zoom) and has no PC code.
    if (c == 0 || ctrl) return {};
    if (c < 32 || c == 127) return {};
    return encodeUtf8(c);
}

std::optional<KeyEvent> keyDownFor(std::string_view text) {
    // Empty text would otherwise match the plain text of Pause.
    if (text.empty()) return std::nullopt;
    for (int k = static_cast<int>(firstNamedKey); k <= static_cast<int>(lastNamedKey); ++k) {
        const Key key = static_cast<Key>(k);
        const NamedTexts named = *namedKeyTexts(key);
        // Plain is tried first, so a text shared by several forms, such as Home with and without
        // Shift, gives the event without modifiers.
        if (text == named.plain) return KeyEvent{KeyEvent::Kind::Down, key, {}, 0};
        if (text == named.shifted) return KeyEvent{KeyEvent::Kind::Down, key, {.shift = true}, 0};
        if (text == named.ctrl) return KeyEvent{KeyEvent::Kind::Down, key, {.ctrl = true}, 0};
    }
    if (text.size() == 1 && text[0] >= 1 && text[0] <= 26)
        return KeyEvent{KeyEvent::Kind::Down, letterKey(static_cast<char32_t>('a' + text[0] - 1)), {.ctrl = true}, 0};
    const std::vector<char32_t> characters = decodeUtf8(text);
    if (characters.size() != 1 || encodeUtf8(characters[0]) != text) return std::nullopt;
    const KeyEvent down{KeyEvent::Kind::Down, letterKey(characters[0]), {}, characters[0]};
    // Rejects characters keyText does not queue, such as code 28.
    if (keyText(down) != text) return std::nullopt;
    return down;
}
