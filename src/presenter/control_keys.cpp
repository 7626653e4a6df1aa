/*
 * Finds the presenter control for a key, either by its queued text or, for shifted arrows, by the
 * key event. The text alone gives a shifted arrow the bare arrow's control, a step of one picture,
 * so the event has to be asked first.
 */
#include "presenter/control_keys.h"

#include <array>
#include <utility>

#include "screen/key_table.h"

std::optional<Control> controlForKey(const std::string& key) {
    // Built on the first call and kept. Letters stand in both cases because the whole text must
    // match exactly.
    static const std::array<std::pair<std::string, Control>, 21> table = {{
        {" ", Control::PlayOrPause},
        {"k", Control::PlayOrPause},
        {"K", Control::PlayOrPause},
        {keys::right, Control::NextPicture},
        {keys::left, Control::PreviousPicture},
        {keys::ctrlRight, Control::SecondForward},
        {keys::ctrlLeft, Control::SecondBack},
        {keys::pageDown, Control::NextPhase},
        {keys::pageUp, Control::EarlierPhase},
        {keys::home, Control::ObservationStart},
        {keys::end, Control::ObservationEnd},
        {"1", Control::QuarterSpeed},
        {"2", Control::HalfSpeed},
        {"3", Control::NormalSpeed},
        {"4", Control::DoubleSpeed},
        {"s", Control::SavePicture},
        {"S", Control::SavePicture},
        {"h", Control::ToggleHelp},
        {"H", Control::ToggleHelp},
        {keys::function(1), Control::ToggleHelp},
        {keys::escape, Control::Finish},
    }};
    for (const auto& [text, control] : table)
        if (text == key) return control;
    return std::nullopt;
}

std::optional<Control> controlForShiftedArrow(const KeyEvent& event) {
    // Releases and lost focus give no control; modifiers other than Shift are not looked at.
    if (event.kind != KeyEvent::Kind::Down || !event.modifiers.shift) return std::nullopt;
    if (event.key == Key::Right) return Control::SecondForward;
    if (event.key == Key::Left) return Control::SecondBack;
    return std::nullopt;
}
