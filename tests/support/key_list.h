#pragma once
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

// The key presses of tests/data/key_presses.tsv, which both front ends must
// turn into the same queue entries.
namespace key_list {
struct Press {
    std::string key;  // as the browser names it; "Space" for the space bar
    bool shift = false, ctrl = false, alt = false;
    std::string queued;  // the queue entry the press makes; empty for none
};

inline std::string hexBytes(const std::string& text) {
    std::ostringstream out;
    for (char c : text) out << std::hex << static_cast<int>(static_cast<unsigned char>(c)) << ' ';
    return out.str();
}

inline std::vector<Press> load(const std::string& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error("cannot read " + file);
    std::vector<Press> presses;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        Press press;
        std::string modifiers, bytes;
        if (!std::getline(fields, press.key, '\t') || !std::getline(fields, modifiers, '\t') ||
            !std::getline(fields, bytes))
            throw std::runtime_error(file + ": bad line: " + line);
        press.shift = modifiers.find("shift") != std::string::npos;
        press.ctrl = modifiers.find("ctrl") != std::string::npos;
        press.alt = modifiers.find("alt") != std::string::npos;
        if (bytes != "-") {
            std::istringstream hex(bytes);
            for (int byte; hex >> std::hex >> byte;) press.queued += static_cast<char>(byte);
        }
        presses.push_back(press);
    }
    return presses;
}

inline std::string dataFile() { return std::string(TWIN_TEST_DATA_DIR) + "/key_presses.tsv"; }
}  // namespace key_list
