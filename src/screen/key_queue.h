#pragma once
#include <cstddef>
#include <deque>
#include <string>

#include "screen/key_press.h"

// Typed keys waiting to be polled, and the key-press signal that ends a wait.
// A key is one character, or character 0 followed by a scan code for a key
// that yields no character. Keys beyond the capacity are dropped.
class KeyQueue {
public:
    static constexpr std::size_t capacity = 15;

    // Raises the signal that ends a wait.
    void keyDown() { signal_ = true; }
    // Appends a key that yields a character or a code, if there is room.
    void push(std::string key) {
        if (keys_.size() < capacity) keys_.push_back(std::move(key));
    }
    // A key press: the signal if it raises it, its key text if it has one.
    void press(KeyPress key) {
        if (key.signal) keyDown();
        if (!key.text.empty()) push(std::move(key.text));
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
