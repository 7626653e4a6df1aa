#pragma once
#include <cstddef>
#include <cstdint>

// Compares as memcmp does (the sign of the first differing byte, taken
// unsigned), eight bytes at a time until a word differs. The page's memcmp
// (word_memcmp.cpp): WebAssembly's C library compares a byte at a time.
inline int compareBytes(const void* one, const void* other, std::size_t length) {
    const auto* a = static_cast<const unsigned char*>(one);
    const auto* b = static_cast<const unsigned char*>(other);
    std::size_t at = 0;
    for (; at + sizeof(std::uint64_t) <= length; at += sizeof(std::uint64_t)) {
        std::uint64_t x = 0, y = 0;
        __builtin_memcpy(&x, a + at, sizeof x);
        __builtin_memcpy(&y, b + at, sizeof y);
        if (x != y) break;
    }
    for (; at < length; ++at)
        if (a[at] != b[at]) return a[at] < b[at] ? -1 : 1;
    return 0;
}
