#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// The line editor of the number input, free of any screen: it applies key
// texts to a line of at most 255 characters.
class LineEditor {
public:
    static constexpr std::size_t maxLength = 255;

    enum class Outcome {
        Edited,    // the key was taken (the line may or may not have changed)
        Refused,   // the key was refused: sound the bell
        Finished,  // ENTER: the line is complete
        Break,     // Ctrl+C or Ctrl+Break: stop the program
    };

    // Applies one key text (see namespace keys) to the line; the line starts
    // empty, at position 0, in overwrite mode.
    Outcome apply(std::string_view key);

    const std::string& text() const { return text_; }
    std::size_t editPosition() const { return position_; }
    bool insertMode() const { return insert_; }

private:
    // Writes at the edit position as the mode says; false when the line is full.
    bool write(char character);
    void wordLeft();
    void wordRight();

    std::string text_;
    std::size_t position_ = 0;
    bool insert_ = false;
};
