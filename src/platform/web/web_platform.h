#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "display/scale_rule.h"
#include "display/scaled_view.h"
#include "screen/key_event.h"
#include "screen/platform.h"
#include "screen/stage.h"

struct EmscriptenKeyboardEvent;
struct EmscriptenFocusEvent;

// The program in a browser page: the raster scaled by the rule of its scale mode
// onto the canvas "#screen", which fills its place on the page in device pixels; keys from
// its key-down events, waits that hand the thread back to the browser (ASYNCIFY).
class SidePicture;

class WebPlatform : public Platform {
public:
    WebPlatform();
    WebPlatform(const WebPlatform&) = delete;
    WebPlatform& operator=(const WebPlatform&) = delete;

    void present(const Raster& raster) override;
    void pumpEvents(KeyEvents& events) override;
    Ticks now() override;
    void waitUntil(Ticks deadline) override;
    void bell() override;
    // Stops taking keys and shows the closing line in place of the canvas.
    void restoreDisplay() override;
    // The status beside the canvas, the help panel over it.
    void setOverlay(const ScreenOverlay& overlay) override;
    // The side picture on a canvas of its own, "#diagram", which the page lays
    // out beside the picture's (below it on an upright page).
    void setSidePicture(SidePicture* side) override;
    // Stops taking keys and shows the text (help, or a bad page option) in place of the canvas.
    void showMessage(const std::string& text);
    void setScaleMode(ScaleMode mode);
    // Tells the page where the program waits, for its touch controls: the
    // stage's name in the root element's data-stage and a "twinstage" event.
    static void showStage(ProgramStage stage);

private:
    static int onKey(int eventType, const EmscriptenKeyboardEvent* event, void* self);
    static int onBlur(int eventType, const EmscriptenFocusEvent* event, void* self);
    void arrived(const KeyEvent& event);

    // Key events between two pumps, all of them: a burst of typing loses nothing here.
    std::vector<KeyEvent> pending_;

    // Sizes the canvas to its place in device pixels and draws the whole picture anew.
    void fitCanvas();
    ScaleTarget canvasTarget();

    // Puts what of the side picture changed onto its canvas, or all of it.
    void putSide(bool all);

    SidePicture* side_ = nullptr;
    std::vector<std::uint32_t> sidePixels_;  // the side canvas's pixels, at its own size
    // The raster as the canvas shows it: only what changes is scaled and put.
    ScaledView view_;
    int canvasWidth_ = 0, canvasHeight_ = 0;
    std::vector<std::uint32_t> canvasPixels_;
};
