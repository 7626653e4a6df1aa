// The page's memcmp, in place of the C library's: the view compares each row a
// frame drew on with what the canvas shows. Built without builtins
// (web/CMakeLists.txt), so that the compiler keeps the loops as they are.
#include <cstddef>

#include "platform/web/word_compare.h"

extern "C" int memcmp(const void* one, const void* other, std::size_t length) {
    return compareBytes(one, other, length);
}
