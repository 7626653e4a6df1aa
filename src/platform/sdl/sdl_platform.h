#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "screen/key_event.h"
#include "screen/platform.h"
#include "display/scale_rule.h"

union SDL_Event;

// SDL's keyboard events as key events: the key, the modifiers held and the
// character typed, which SDL reports as a text input just after the key-down.
// Focus lost, and the keyboard grabbed away by the window manager, end a chord.
class SdlKeyEvents {
public:
    // Starts a batch of events: a text input pairs only with a key-down of its own batch.
    void newBatch() { pairing_ = false; }
    // Appends what the event says of the keyboard; false when it says nothing of it.
    bool take(const SDL_Event& event, KeyEvents& events);

private:
    // Gives the key-down the character its text input typed.
    void typedBy(KeyEvent& down, char32_t character) const;

    bool pairing_ = false;  // the last event appended is a key-down whose text may follow
    std::int32_t pairedSym_ = 0;   // that key-down's SDL key code: its own character, where it has one
    std::uint16_t pairedMod_ = 0;  // and the modifiers SDL gave it
};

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
    // The monotonic clock the window's waits and overlay fading go by.
    static Ticks clock();

private:
    SdlPlatform() = default;
    struct State;
    std::unique_ptr<State> state_;
};
