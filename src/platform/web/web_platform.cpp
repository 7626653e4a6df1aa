#include "platform/web/web_platform.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <string_view>

#include "display/scaler.h"
#include "platform/web/web_keys.h"
#include "screen/overlay.h"
#include "screen/raster.h"
#include "screen/side_picture.h"

namespace {
constexpr const char* canvasSelector = "#screen";

// Canvas pixels are R, G, B, A bytes: little-endian words with red lowest.
constexpr PixelFormat canvasFormat{4, 0x000000FFu, 0x0000FF00u, 0x00FF0000u, 0xFF000000u};

// clang-format off
// Sizes the canvas's pixels to its place on the page in device pixels.
EM_JS(void, twinFitCanvas, (int* width, int* height), {
    const canvas = document.getElementById("screen");
    const ratio = window.devicePixelRatio || 1;
    const box = canvas.getBoundingClientRect();
    const w = Math.max(1, Math.round(box.width * ratio));
    const h = Math.max(1, Math.round(box.height * ratio));
    if (canvas.width !== w) canvas.width = w;
    if (canvas.height !== h) canvas.height = h;
    HEAP32[width >> 2] = w;
    HEAP32[height >> 2] = h;
    Module.twinResized = false;
});

// Whether the canvas's place changed size since it was fitted.
EM_JS(int, twinResized, (), {
    return Module.twinResized ? 1 : 0;
});

// Puts the `count` rectangles (x, y, w, h each) of the canvas-sized picture
// `pixels` onto the canvas in one call. The context and the picture's ImageData
// are kept while the picture stays where it is in memory. The context is
// desynchronized: what is put reaches the screen without the copy of the whole
// canvas that a synchronized canvas takes each frame it changes (in Chromium
// that copy cost more than the program's own work).
EM_JS(void, twinPutRects, (const std::uint32_t* pixels, int width, int height, const int* rects, int count), {
    let put = Module.twinCanvasPut;
    if (!put || put.memory !== HEAPU8.buffer || put.pixels !== pixels || put.width !== width || put.height !== height) {
        const bytes = new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4);
        put = Module.twinCanvasPut = {memory: HEAPU8.buffer, pixels, width, height,
            context: document.getElementById("screen").getContext("2d", {desynchronized: true}),
            picture: new ImageData(bytes, width, height)};
    }
    for (let i = rects >> 2, end = i + 4 * count; i < end; i += 4)
        put.context.putImageData(put.picture, 0, 0, HEAP32[i], HEAP32[i + 1], HEAP32[i + 2], HEAP32[i + 3]);
});

// Shows or hides the side picture's canvas, of that many pixels, and lays the page out anew.
EM_JS(void, twinShowSide, (int width, int height), {
    const side = document.getElementById("diagram");
    side.hidden = width === 0;
    if (width > 0 && side.width !== width) side.width = width;
    if (height > 0 && side.height !== height) side.height = height;
    if (window.twinLayout) window.twinLayout();
});

// Puts the rectangle (x, y, w, h) of the side picture `pixels` (width x height) onto its canvas.
EM_JS(void, twinPutSideRect, (const std::uint32_t* pixels, int width, int height, int x, int y, int w, int h), {
    const context = document.getElementById("diagram").getContext("2d");
    const bytes = new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4);
    context.putImageData(new ImageData(bytes, width, height), 0, 0, x, y, w, h);
});

// Sleeps for `milliseconds` (forever when negative) or until twinWake is called:
// the thread goes back to the browser (an ASYNCIFY import, web/CMakeLists.txt).
EM_JS(void, twinSleep, (double milliseconds), {
    Asyncify.handleSleep(wakeUp => {
        let timer = null;
        // Woken by a key, the program is still in its key handler: it goes on once that returns.
        Module.twinWake = () => {
            Module.twinWake = null;
            if (timer !== null) clearTimeout(timer);
            queueMicrotask(wakeUp);
        };
        if (milliseconds >= 0) timer = setTimeout(() => {
            Module.twinWake = null;
            wakeUp();
        }, milliseconds);
    });
});

EM_JS(void, twinWakeSleeper, (), {
    if (Module.twinWake) Module.twinWake();
});

// A refused key: a short, quiet square tone, where the page may play sound.
EM_JS(void, twinBell, (), {
    try {
        const AudioContextClass = window.AudioContext || window.webkitAudioContext;
        if (!AudioContextClass) return;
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

// Presenter mode's status beside the canvas and its help over it; empty text hides each.
EM_JS(void, twinShowOverlay, (const char* status, const char* help), {
    document.getElementById("presenter-status").textContent = UTF8ToString(status);
    const panel = document.getElementById("presenter-help");
    panel.textContent = UTF8ToString(help);
    panel.hidden = panel.textContent === "";
});

EM_JS(void, twinShowStage, (const char* name, int length), {
    const stage = UTF8ToString(name, length);
    document.documentElement.dataset.stage = stage;
    window.dispatchEvent(new CustomEvent("twinstage", {detail: stage}));
});

EM_JS(void, twinShowClosingLine, (), {
    document.getElementById("screen").hidden = true;
    document.getElementById("fullscreen").hidden = true;
    document.getElementById("closing").hidden = false;
});

EM_JS(void, twinShowMessage, (const char* text), {
    document.getElementById("screen").hidden = true;
    document.getElementById("fullscreen").hidden = true;
    document.getElementById("hint").hidden = true;
    const message = document.getElementById("message");
    message.textContent = UTF8ToString(text);
    message.hidden = false;
});
// clang-format on
}  // namespace

WebPlatform::WebPlatform() {
    emscripten_set_keydown_callback(canvasSelector, this, EM_TRUE, &WebPlatform::onKey);
    // Releases end a tap of Alt; leaving the page ends a chord (Alt+Tab).
    emscripten_set_keyup_callback(canvasSelector, this, EM_TRUE, &WebPlatform::onKey);
    emscripten_set_blur_callback(canvasSelector, this, EM_TRUE, &WebPlatform::onBlur);
}

void WebPlatform::arrived(const KeyEvent& event) {
    pending_.push_back(event);
    twinWakeSleeper();
}

int WebPlatform::onKey(int eventType, const EmscriptenKeyboardEvent* event, void* self) {
    const KeyEvent::Kind kind = eventType == EMSCRIPTEN_EVENT_KEYUP ? KeyEvent::Kind::Up : KeyEvent::Kind::Down;
    KeyEvent key = browserKeyEvent(
        {event->key, event->ctrlKey != 0, event->shiftKey != 0, event->altKey != 0, event->metaKey != 0}, kind);
    key.repeat = event->repeat != 0;
    static_cast<WebPlatform*>(self)->arrived(key);
    return kind == KeyEvent::Kind::Down && !browserKeepsKey(key) ? EM_TRUE : EM_FALSE;
}

int WebPlatform::onBlur(int, const EmscriptenFocusEvent*, void* self) {
    static_cast<WebPlatform*>(self)->arrived({KeyEvent::Kind::FocusLost, Key::Other, {}, 0});
    return EM_FALSE;
}

void WebPlatform::setScaleMode(ScaleMode mode) { view_.setMode(mode); }

void WebPlatform::fitCanvas() {
    twinFitCanvas(&canvasWidth_, &canvasHeight_);
    view_.fit(canvasWidth_, canvasHeight_, canvasFormat);
    canvasPixels_.assign(static_cast<std::size_t>(canvasWidth_) * static_cast<std::size_t>(canvasHeight_),
                         canvasFormat.alphaMask);
    view_.drawAll(canvasTarget());
    const PictureRect whole{0, 0, canvasWidth_, canvasHeight_};
    twinPutRects(canvasPixels_.data(), canvasWidth_, canvasHeight_, &whole.x, 1);
}

ScaleTarget WebPlatform::canvasTarget() { return view_.onOutput(canvasPixels_.data(), canvasWidth_ * 4); }

void WebPlatform::setSidePicture(SidePicture* side) {
    side_ = side;
    twinShowSide(side ? side->width() : 0, side ? Raster::height : 0);
    if (side) putSide(true);
}

void WebPlatform::putSide(bool all) {
    SidePicture::Change change = side_->changed();
    const int width = side_->width();
    if (all) change = {0, 0, width, Raster::height};
    if (change.empty()) return;
    sidePixels_.resize(static_cast<std::size_t>(width) * Raster::height);
    const std::uint32_t opaque = canvasFormat.alphaMask;
    for (int y = change.y; y < change.y + change.height; ++y) {
        const std::uint8_t* colours = side_->row(y);
        std::uint32_t* out = &sidePixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width)];
        for (int x = change.x; x < change.x + change.width; ++x) {
            const std::uint32_t rgb = paletteRgb(colours[x] & 15);
            // 0x00RRGGBB as the canvas's R, G, B, A bytes.
            out[x] = opaque | (rgb & 0xFFu) << 16 | (rgb & 0xFF00u) | (rgb >> 16 & 0xFFu);
        }
    }
    twinPutSideRect(sidePixels_.data(), width, Raster::height, change.x, change.y, change.width, change.height);
    side_->markShown();
}

void WebPlatform::present(const Raster& raster) {
    if (side_) putSide(false);
    if (!view_.fitted() || twinResized()) {
        view_.take(raster);
        fitCanvas();
        return;
    }
    const std::vector<PictureRect>& changed = view_.present(raster, canvasTarget());
    if (changed.empty()) return;
    static_assert(sizeof(PictureRect) == 4 * sizeof(int), "rectangles are passed to the page as four ints each");
    twinPutRects(canvasPixels_.data(), canvasWidth_, canvasHeight_, &changed.front().x, static_cast<int>(changed.size()));
}

void WebPlatform::pumpEvents(KeyEvents& events) {
    // A resized page gets the picture anew at once, also while the program waits for a key.
    if (view_.fitted() && twinResized()) fitCanvas();
    events.insert(events.end(), pending_.begin(), pending_.end());
    pending_.clear();
}

Ticks WebPlatform::now() {
    return Ticks(static_cast<Ticks::rep>(emscripten_get_now() * 1e6));
}

void WebPlatform::waitUntil(Ticks deadline) {
    if (!pending_.empty()) return;
    if (deadline == forever) {
        twinSleep(-1);
        return;
    }
    const Ticks left = deadline - now();
    if (left <= Ticks{0}) return;
    twinSleep(std::ceil(static_cast<double>(left.count()) / 1e6));
}

void WebPlatform::bell() { twinBell(); }

void WebPlatform::restoreDisplay() {
    emscripten_html5_remove_all_event_listeners();
    showStage(ProgramStage::Ended);
    twinShowClosingLine();
}

void WebPlatform::showMessage(const std::string& text) {
    emscripten_html5_remove_all_event_listeners();
    twinShowMessage(text.c_str());
}

void WebPlatform::setOverlay(const ScreenOverlay& overlay) {
    std::string help;
    for (const std::string& line : overlay.help) help += line + "\n";
    twinShowOverlay(overlay.status.c_str(), help.c_str());
}

void WebPlatform::showStage(ProgramStage stage) {
    const std::string_view name = stageName(stage);
    twinShowStage(name.data(), static_cast<int>(name.size()));
}
