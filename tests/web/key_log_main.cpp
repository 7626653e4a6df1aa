// A page that records what each key queues, for the browser test of the
// shared key list: the browser's own key events through the page's front
// end, logged as the queue's bytes in hex into Module.twinKeyLog.
#include <emscripten.h>

#include <cstdio>
#include <string>

#include "platform/web/web_platform.h"
#include "screen/screen.h"

namespace {
// clang-format off
EM_JS(void, twinLogKey, (const char* bytes), {
    Module.twinKeyLog.push(UTF8ToString(bytes));
});

EM_JS(void, twinStartKeyLog, (), {
    Module.twinKeyLog = [];
});
// clang-format on

std::string hexBytes(const std::string& key) {
    std::string out;
    for (char c : key) {
        char byte[4];
        std::snprintf(byte, sizeof byte, "%02x", static_cast<unsigned char>(c));
        if (!out.empty()) out += ' ';
        out += byte;
    }
    return out;
}

WebPlatform platform;
Screen screen(platform);
}  // namespace

int main() {
    twinStartKeyLog();
    for (;;) {
        fetchKeyEvents(screen);
        while (takeKeyEvent(screen))
            for (std::string key = screen.keys.poll(); !key.empty(); key = screen.keys.poll())
                twinLogKey(hexBytes(key).c_str());
        platform.waitUntil(forever);
    }
}
