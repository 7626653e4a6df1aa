#pragma once
#include <memory>
#include <string>

#include "screen/platform.h"
#include "display/scale_rule.h"

// The program's window: the raster scaled by the rule of its scale mode,
// centred on black, full screen at start (or a window when asked), Alt+Enter
// toggles a resizable window.
class SdlPlatform : public Platform {
public:
    struct Options {
        // Start in a resizable window instead of full screen.
        bool window = false;
        ScaleMode scale = ScaleMode::automatic;
    };
    // Opens the window; on failure returns null and says why in `problem`.
    static std::unique_ptr<SdlPlatform> open(const Options& options, std::string& problem);
    ~SdlPlatform() override;

    void present(const Raster& raster) override;
    void pumpEvents(KeyEvents& events) override;
    Ticks now() override;
    void waitUntil(Ticks deadline) override;
    void bell() override;
    void restoreDisplay() override;
    void setOverlay(const ScreenOverlay& overlay) override;
    void setSidePicture(SidePicture* side) override;

private:
    SdlPlatform() = default;
    struct State;
    std::unique_ptr<State> state_;
};
