#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/argb_rows.h"
#include "screen/platform.h"
#include "screen/scale_rule.h"
#include "screen/scaler.h"

struct EmscriptenKeyboardEvent;

// The program in a browser page: the raster scaled by the rule of its scale mode
// onto the canvas "#screen", which fills the page in device pixels; keys from
// its key-down events, waits that hand the thread back to the browser (ASYNCIFY).
class WebPlatform : public Platform {
public:
    WebPlatform();
    WebPlatform(const WebPlatform&) = delete;
    WebPlatform& operator=(const WebPlatform&) = delete;

    void present(const Raster& raster) override;
    void pumpEvents(KeyQueue& keys) override;
    Ticks now() override;
    void waitUntil(Ticks deadline) override;
    void bell() override;
    // Stops taking keys and shows the closing line in place of the canvas.
    void restoreDisplay() override;
    // Stops taking keys and shows the text (help, or a bad page option) in place of the canvas.
    void showMessage(const std::string& text);
    void setScaleMode(ScaleMode mode);
    void showOverlay(Overlay* overlay) override;

private:
    static int onKeyDown(int eventType, const EmscriptenKeyboardEvent* event, void* self);

    // Key-downs between two pumps; each has a text, or none for the key-press signal alone.
    static constexpr std::size_t pendingCapacity = 64;
    std::array<std::string, pendingCapacity> pending_;
    std::size_t pendingCount_ = 0;

    // Sizes the canvas to the page in device pixels and draws the whole picture anew.
    void fitCanvas();

    ScaleMode scaleMode_ = ScaleMode::automatic;
    // The raster as the canvas shows it: only what changes is scaled and put.
    TextureCopy shown_;
    Overlay* overlay_ = nullptr;
    Raster::RowRange recheck_;
    std::optional<PictureScaler> scaler_;
    PictureRect placed_;
    int canvasWidth_ = 0, canvasHeight_ = 0;
    std::vector<std::uint32_t> canvasPixels_;
};
