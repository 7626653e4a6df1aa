/*
 * Edits one line of text in memory, one key text per call to apply. A printable character goes
 * through write, which overwrites or inserts according to the mode; other keys are compared with
 * the known key texts and move the position, erase, or switch the mode. The position stays between
 * 0 and the length of the line, which the erasing and indexing rely on.
 */
#include "screen/line_editor.h"

#include "screen/key_table.h"

namespace {
constexpr std::size_t tabWidth = 8;

bool isPrintable(std::string_view key) {
    if (key.size() != 1) return false;
    const auto code = static_cast<unsigned char>(key[0]);
    return code >= 32 && code <= 126;
}
}  // namespace

// Overwriting inside the line does not lengthen it, so it still works at 255 characters; at the
// end of the line both modes append and meet the limit.
bool LineEditor::write(char character) {
    if (!insert_ && position_ < text_.size()) {
        text_[position_++] = character;
        return true;
    }
    if (text_.size() >= maxLength) return false;
    text_.insert(position_++, 1, character);
    return true;
}

// Words are runs of non-blank characters; both moves land on the first character
// of a word, or on the start or end of the line when there is no word that way.
void LineEditor::wordLeft() {
    while (position_ > 0 && text_[position_ - 1] == ' ') --position_;
    while (position_ > 0 && text_[position_ - 1] != ' ') --position_;
}

// From the start of "ab  cd" this stops at 4, on the "c".
void LineEditor::wordRight() {
    while (position_ < text_.size() && text_[position_] != ' ') ++position_;
    while (position_ < text_.size() && text_[position_] == ' ') ++position_;
}

// Finished and Break leave the line untouched, so the caller can still read it. A move that has
// nowhere to go, such as Left at position 0, still counts as Edited.
LineEditor::Outcome LineEditor::apply(std::string_view key) {
    if (isPrintable(key)) return write(key[0]) ? Outcome::Edited : Outcome::Refused;
    if (key == keys::enter) return Outcome::Finished;
    if (key == keys::ctrlC || key == keys::ctrlBreak) return Outcome::Break;

    if (key == keys::backspace) {
        if (position_ > 0) {
            text_.erase(--position_, 1);
        } else if (!text_.empty()) {
            // At the start of the line there is nothing to the left, so the first character goes
            // instead and the position stays 0.
            text_.erase(0, 1);
        }
    } else if (key == keys::del) {
        if (position_ < text_.size()) text_.erase(position_, 1);
    } else if (key == keys::left) {
        if (position_ > 0) --position_;
    } else if (key == keys::right) {
        if (position_ < text_.size()) ++position_;
    } else if (key == keys::ctrlLeft) {
        wordLeft();
    } else if (key == keys::ctrlRight) {
        wordRight();
    } else if (key == keys::home) {
        position_ = 0;
    } else if (key == keys::end) {
        position_ = text_.size();
    } else if (key == keys::ctrlEnd) {
        text_.erase(position_);
    } else if (key == keys::insert) {
        insert_ = !insert_;
    } else if (key == keys::escape) {
        // The insert mode survives clearing the line.
        text_.clear();
        position_ = 0;
    } else if (key == keys::tab) {
        // A tab cut short by the length limit keeps the spaces that fit.
        std::size_t written = 0;
        // The body runs before the test, so a tab at a stop moves a full width: from 8 to 16, and
        // from 3 to 8.
        do {
            if (!write(' ')) break;
            ++written;
        } while (position_ % tabWidth != 0);
        if (written == 0) return Outcome::Refused;
    } else {
        return Outcome::Refused;
    }
    return Outcome::Edited;
}
