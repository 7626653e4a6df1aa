#include "screen/line_editor.h"

// Placeholder until the full line editor lands: printable characters and ENTER.
LineEditor::Outcome LineEditor::apply(std::string_view key) {
    if (key == "\r") return Outcome::Finished;
    if (key.size() == 1 && key[0] >= 32 && key[0] <= 126) {
        text_ += key;
        position_ = text_.size();
        return Outcome::Edited;
    }
    return Outcome::Refused;
}
