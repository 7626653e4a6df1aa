#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "screen/platform.h"
#include "screen/stage.h"

struct EmscriptenKeyboardEvent;

// The program in a browser page: the raster on the canvas "#screen", keys from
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
    // Tells the page where the program waits, for its touch controls: the
    // stage's name in the root element's data-stage and a "twinstage" event.
    static void showStage(ProgramStage stage);

private:
    static int onKeyDown(int eventType, const EmscriptenKeyboardEvent* event, void* self);

    // Key-downs between two pumps; each has a text, or none for the key-press signal alone.
    static constexpr std::size_t pendingCapacity = 64;
    std::array<std::string, pendingCapacity> pending_;
    std::size_t pendingCount_ = 0;

    std::array<std::uint32_t, 640 * 480> rgba_{};
};
