/*
 * Runs the program inside a browser page, where keys arrive by callback and waiting must give the
 * thread back. A key-down is turned into text, stored in pending_ and wakes any sleep; pumpEvents
 * later hands the stored keys to the program's queue in the order they came. Drawing goes the
 * other way: present converts the changed rows of the raster into rgba_ and puts just those on the
 * canvas. The sleep and its waking meet in Module.twinWake, which is set only while a sleep is
 * under way.
 */
#include "platform/web_platform.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <string_view>

#include "platform/web_keys.h"
#include "screen/key_queue.h"
#include "screen/palette.h"
#include "screen/raster.h"

namespace {
constexpr const char* canvasSelector = "#screen";

// Canvas pixels are R, G, B, A bytes: little-endian words with red lowest.
constexpr std::array<std::uint32_t, 16> rgbaOfColour = [] {
    std::array<std::uint32_t, 16> words{};
    // Red 0x11, green 0x22 and blue 0x33 become 0xFF332211, which lies in memory as the bytes 11
    // 22 33 FF.
    for (std::size_t i = 0; i < palette.size(); ++i)
        words[i] = palette[i].red | (std::uint32_t{palette[i].green} << 8) | (std::uint32_t{palette[i].blue} << 16) |
                   0xFF000000u;
    return words;
}();

// clang-format off
EM_JS(void, twinPutRows, (const std::uint32_t* pixels, int firstRow, int rowCount), {
    const canvas = document.getElementById("screen");
    const context = canvas.getContext("2d");
    const bytes = new Uint8ClampedArray(HEAPU8.buffer, pixels + firstRow * 640 * 4, rowCount * 640 * 4);
    context.putImageData(new ImageData(bytes, 640, rowCount), 0, firstRow);
});

// Sleeps for `milliseconds` (forever when negative) or until twinWake is called.
EM_ASYNC_JS(void, twinSleep, (double milliseconds), {
    await new Promise(resolve => {
        let timer = null;
        Module.twinWake = () => {
            Module.twinWake = null;
            if (timer !== null) clearTimeout(timer);
            resolve();
        };
        if (milliseconds >= 0) timer = setTimeout(Module.twinWake, milliseconds);
    });
});

// Does nothing when no sleep is under way, so a key may call it at any time.
EM_JS(void, twinWakeSleeper, (), {
    if (Module.twinWake) Module.twinWake();
});

// A refused key: a short, quiet square tone, where the page may play sound.
EM_JS(void, twinBell, (), {
    try {
        const AudioContextClass = window.AudioContext || window.webkitAudioContext;
        if (!AudioContextClass) return;
        // One audio context is kept for all bells; the oscillator is made anew each time because
        // it can be started only once.
        if (!Module.twinAudio) Module.twinAudio = new AudioContextClass();
        const audio = Module.twinAudio;
        const oscillator = audio.createOscillator();
        const gain = audio.createGain();
        oscillator.type = "square";
        oscillator.frequency.value = 800;
        gain.gain.value = 0.05;
        oscillator.connect(gain).connect(audio.destination);
        oscillator.start();
        oscillator.stop(audio.currentTime + 0.15);
    } catch (e) {
    }
});

// The length is passed along because a string_view need not end in a zero byte.
EM_JS(void, twinShowStage, (const char* name, int length), {
    const stage = UTF8ToString(name, length);
    document.documentElement.dataset.stage = stage;
    window.dispatchEvent(new CustomEvent("twinstage", {detail: stage}));
});

EM_JS(void, twinShowClosingLine, (), {
    document.getElementById("screen").hidden = true;
    document.getElementById("closing").hidden = false;
});

// Setting textContent shows the text literally, so characters such as < are not read as markup.
EM_JS(void, twinShowMessage, (const char* text), {
    document.getElementById("screen").hidden = true;
    document.getElementById("hint").hidden = true;
    const message = document.getElementById("message");
    message.textContent = UTF8ToString(text);
    message.hidden = false;
});
// clang-format on
}  // namespace

WebPlatform::WebPlatform() {
    // The browser side keeps this pointer, so the object must stay in place for as long as the
    // listener is registered.
    emscripten_set_keydown_callback(canvasSelector, this, EM_TRUE, &WebPlatform::onKeyDown);
}

int WebPlatform::onKeyDown(int, const EmscriptenKeyboardEvent* event, void* self) {
    auto& platform = *static_cast<WebPlatform*>(self);
    const BrowserKeyAction action =
        browserKeyAction({event->key, event->ctrlKey != 0, event->shiftKey != 0, event->altKey != 0, event->metaKey != 0});
    // A key without text is stored too, as an empty string, so that pumpEvents can still report
    // it. Once 64 are waiting, further ones are dropped, but they still wake the program.
    if (platform.pendingCount_ < pendingCapacity) platform.pending_[platform.pendingCount_++] = action.text;
    twinWakeSleeper();
    // EM_TRUE keeps the browser from acting on the key itself, such as scrolling on an arrow.
    return action.browserKeepsKey ? EM_FALSE : EM_TRUE;
}

void WebPlatform::present(const Raster& raster) {
    const Raster::RowRange rows = raster.dirtyRows();
    if (rows.empty()) return;
    for (int y = rows.first; y <= rows.last; ++y) {
        const std::uint8_t* source = raster.row(y);
        std::uint32_t* target = &rgba_[static_cast<std::size_t>(y) * Raster::width];
        for (int x = 0; x < Raster::width; ++x) target[x] = rgbaOfColour[source[x] & 15];
    }
    // The range includes its last row: rows 100 to 119 are 20 rows.
    twinPutRows(rgba_.data(), rows.first, rows.last - rows.first + 1);
}

void WebPlatform::pumpEvents(KeyQueue& keys) {
    for (std::size_t i = 0; i < pendingCount_; ++i) {
        if (pending_[i].empty())
            keys.keyDown();
        else
            keys.press(std::move(pending_[i]));
    }
    pendingCount_ = 0;
}

Ticks WebPlatform::now() {
    // The browser's clock counts milliseconds, with fractions, and a tick is a millionth of one:
    // 1.5 ms becomes 1500000.
    return Ticks(static_cast<Ticks::rep>(emscripten_get_now() * 1e6));
}

// May return before the deadline when a key arrives, so a caller that needs the full time must
// look at the clock again.
void WebPlatform::waitUntil(Ticks deadline) {
    // A key that came before the sleep began has nothing left to wake, so sleeping here would
    // leave it waiting.
    if (pendingCount_ > 0) return;
    if (deadline == forever) {
        twinSleep(-1);
        return;
    }
    const Ticks left = deadline - now();
    if (left <= Ticks{0}) return;
    // Rounded up to whole milliseconds: with 0.2 ms left, the timer is set to 1 rather than ending
    // before the deadline.
    twinSleep(std::ceil(static_cast<double>(left.count()) / 1e6));
}

void WebPlatform::bell() { twinBell(); }

void WebPlatform::restoreDisplay() {
    // Removes every listener registered through Emscripten's HTML5 interface, not just this
    // object's.
    emscripten_html5_remove_all_event_listeners();
    showStage(ProgramStage::Ended);
    twinShowClosingLine();
}

void WebPlatform::showMessage(const std::string& text) {
    emscripten_html5_remove_all_event_listeners();
    twinShowMessage(text.c_str());
}

void WebPlatform::showStage(ProgramStage stage) {
    const std::string_view name = stageName(stage);
    twinShowStage(name.data(), static_cast<int>(name.size()));
}
