#include "platform/web_platform.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>

#include "platform/web_keys.h"
#include "screen/key_queue.h"
#include "screen/raster.h"

namespace {
constexpr const char* canvasSelector = "#screen";

// Canvas pixels are R, G, B, A bytes: little-endian words with red lowest.
constexpr PixelFormat canvasFormat{4, 0x000000FFu, 0x0000FF00u, 0x00FF0000u, 0xFF000000u};

// clang-format off
// Sizes the canvas's pixels to its place on the page in device pixels (it fills the page).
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

// Whether the page changed size since the canvas was fitted.
EM_JS(int, twinResized, (), {
    return Module.twinResized ? 1 : 0;
});

// Puts the rectangle (x, y, w, h) of the canvas-sized picture `pixels` onto the canvas.
EM_JS(void, twinPutRect, (const std::uint32_t* pixels, int width, int height, int x, int y, int w, int h), {
    const canvas = document.getElementById("screen");
    const context = canvas.getContext("2d");
    const bytes = new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4);
    context.putImageData(new ImageData(bytes, width, height), 0, 0, x, y, w, h);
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

EM_JS(void, twinShowClosingLine, (), {
    document.getElementById("screen").hidden = true;
    document.getElementById("closing").hidden = false;
});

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
    emscripten_set_keydown_callback(canvasSelector, this, EM_TRUE, &WebPlatform::onKeyDown);
}

int WebPlatform::onKeyDown(int, const EmscriptenKeyboardEvent* event, void* self) {
    auto& platform = *static_cast<WebPlatform*>(self);
    const BrowserKeyAction action =
        browserKeyAction({event->key, event->ctrlKey != 0, event->shiftKey != 0, event->altKey != 0, event->metaKey != 0});
    if (platform.pendingCount_ < pendingCapacity) platform.pending_[platform.pendingCount_++] = action.text;
    twinWakeSleeper();
    return action.browserKeepsKey ? EM_FALSE : EM_TRUE;
}

void WebPlatform::setScaleMode(ScaleMode mode) {
    scaleMode_ = mode;
    scaler_.reset();
}

void WebPlatform::showOverlay(Overlay* overlay) {
    overlay_ = overlay;
    recheck_ = {0, Raster::height - 1};
}

void WebPlatform::fitCanvas() {
    twinFitCanvas(&canvasWidth_, &canvasHeight_);
    placed_ = picturePlacement(canvasWidth_, canvasHeight_, scaleMode_);
    scaler_.emplace(placed_.width, placed_.height, canvasFormat);
    canvasPixels_.assign(static_cast<std::size_t>(canvasWidth_) * static_cast<std::size_t>(canvasHeight_),
                         canvasFormat.alphaMask);
    scaler_->scaleRows(shown_.indices(), {0, placed_.height - 1},
                       {canvasPixels_.data(), canvasWidth_ * 4, placed_.x, placed_.y});
    twinPutRect(canvasPixels_.data(), canvasWidth_, canvasHeight_, 0, 0, canvasWidth_, canvasHeight_);
}

void WebPlatform::present(const Raster& raster) {
    const Raster::RowRange alsoRows = recheck_;
    recheck_ = {};
    if (!scaler_ || twinResized()) {
        shown_.updateAreas(raster, [](int, int, int, int) {}, overlay_, alsoRows);
        if (overlay_) overlay_->clearChanged();
        fitCanvas();
        return;
    }
    const ScaleTarget target{canvasPixels_.data(), canvasWidth_ * 4, placed_.x, placed_.y};
    shown_.updateAreas(raster, [&](int firstRow, int rowCount, int firstColumn, int lastColumn) {
        const RowSpan rows = scaler_->rowsReached(firstRow, firstRow + rowCount - 1);
        const ColumnSpan columns = scaler_->columnsReached(firstColumn, lastColumn);
        if (rows.empty() || columns.empty()) return;
        scaler_->scaleRows(shown_.indices(), rows, columns, target);
        twinPutRect(canvasPixels_.data(), canvasWidth_, canvasHeight_, placed_.x + columns.first,
                    placed_.y + rows.first, columns.last - columns.first + 1, rows.last - rows.first + 1);
    }, overlay_, alsoRows);
    if (overlay_) overlay_->clearChanged();
}

void WebPlatform::pumpEvents(KeyQueue& keys) {
    // A resized page gets the picture anew at once, also while the program waits for a key.
    if (scaler_ && twinResized()) fitCanvas();
    for (std::size_t i = 0; i < pendingCount_; ++i) {
        if (pending_[i].empty())
            keys.keyDown();
        else
            keys.press(std::move(pending_[i]));
    }
    pendingCount_ = 0;
}

Ticks WebPlatform::now() {
    return Ticks(static_cast<Ticks::rep>(emscripten_get_now() * 1e6));
}

void WebPlatform::waitUntil(Ticks deadline) {
    if (pendingCount_ > 0) return;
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
    twinShowClosingLine();
}

void WebPlatform::showMessage(const std::string& text) {
    emscripten_html5_remove_all_event_listeners();
    twinShowMessage(text.c_str());
}
