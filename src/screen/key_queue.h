#pragma once
#include <cstddef>
#include <deque>
#include <string>

// Typed keys waiting to be polled, and the key-press signal that ends a wait.
// A key is one character, or character 0 followed by a scan code for a key
// that yields no character. Keys beyond the capacity are dropped.
class KeyQueue {
public:
    static constexpr std::size_t capacity = 15;

    // Every key-down, modifiers included, raises the signal.
    void keyDown() { signal_ = true; }
    // Appends a key that yields a character or a code, if there is room.
    void push(std::string key) {
        if (keys_.size() < capacity) keys_.push_back(std::move(key));
    }
    // Key-down of a key that yields a character or code: the usual case.
    void press(std::string key) {
        keyDown();
        push(std::move(key));
    }

    // Takes the oldest key out; empty text when none is queued.
    std::string poll() {
        if (keys_.empty()) return {};
        std::string key = std::move(keys_.front());
        keys_.pop_front();
        return key;
    }

    bool signalRaised() const { return signal_; }
    void lowerSignal() { signal_ = false; }
    std::size_t size() const { return keys_.size(); }
    void clear() {
        keys_.clear();
        signal_ = false;
    }

private:
    std::deque<std::string> keys_;
    bool signal_ = false;
};

// Key texts of keys without a character: character 0 then the PC scan code.
namespace keys {
inline std::string extended(int scanCode) { return std::string{'\0', static_cast<char>(scanCode)}; }
inline const std::string enter = "\r";
inline const std::string backspace = "\b";
inline const std::string tab = "\t";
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
inline const std::string ctrlHome = extended(119);
inline std::string function(int n) { return extended(n <= 10 ? 58 + n : 122 + n); }  // F1..F12
}  // namespace keys
