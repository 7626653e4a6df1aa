/*
 * Runs the SDL window from opening to shutdown and passes the program's calls on to the picture
 * output, the bell, the key events and the waits, all held in one State. Opening starts the video,
 * then the window, then the output that draws into it. Pumping events feeds keys to the caller and
 * window changes back to the output. Once the display is restored, calls that need the window
 * return without doing anything, while the clock still answers.
 */
#include "platform/sdl/sdl_platform.h"

#include <SDL.h>

#include "platform/sdl/sdl_bell.h"
#include "platform/sdl/monotonic_clock.h"
#include "platform/sdl/sdl_keys.h"
#include "platform/sdl/sdl_picture_output.h"
#include "platform/sdl/sdl_window.h"
#include "platform/sdl/x11_wait.h"
#include "screen/program_end.h"

struct SdlPlatform::State {
    SDL_Window* window = nullptr;
    std::unique_ptr<SdlPictureOutput> output;
    SdlBell bell;
    bool fullScreen = true;
    bool restored = false;
    SdlKeyEvents keyEvents;
    X11Waits waits;

    void toggleFullScreen() {
        // The flag flips only after the window system agreed. If leaving full screen is refused,
        // fullScreen stays true, the picture is not rescaled, and the next toggle tries to leave
        // again.
        if (!(fullScreen ? leaveFullScreen(window) : enterFullScreen(window))) return;
        fullScreen = !fullScreen;
        output->resized();
    }

    // Follows what the window system did to the window: uncovered it, resized it, lost its textures.
    void takeWindowEvent(const SDL_Event& event) {
        switch (event.type) {
            case SDL_WINDOWEVENT:
                switch (event.window.event) {
                    case SDL_WINDOWEVENT_EXPOSED: output->redraw(); break;
                    case SDL_WINDOWEVENT_RESIZED:
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_SHOWN:
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_MAXIMIZED: output->resized(); break;
                    default: break;
                }
                break;
            case SDL_RENDER_TARGETS_RESET: output->redraw(); break;
            case SDL_RENDER_DEVICE_RESET: output->devicesReset(); break;
            default: break;
        }
    }
};

std::unique_ptr<SdlPlatform> SdlPlatform::open(const Options& options, std::string& problem) {
    if (!openVideo(problem)) return nullptr;
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<SdlPlatform> platform(new SdlPlatform);
    platform->state_ = std::make_unique<State>();
    State& s = *platform->state_;
    s.fullScreen = !options.window;
    s.window = openWindow(s.fullScreen, problem);
    if (s.window) s.output = SdlPictureOutput::open(s.window, options.scale, problem);
    // The output is null whether the window or the output itself failed to open; restoreDisplay
    // copes with both, and problem already holds the reason.
    if (!s.output) {
        platform->restoreDisplay();
        return nullptr;
    }
    showAtStart(s.window, s.fullScreen);
    listenToKeyboard();
    // A program started from a terminal should take the keyboard at once.
    SDL_RaiseWindow(s.window);
    s.waits.connect(s.window);
    s.output->redraw();
    return platform;
}

SdlPlatform::~SdlPlatform() { restoreDisplay(); }

void SdlPlatform::present(const Raster& raster) {
    State& s = *state_;
    if (s.restored) return;
    s.waits.connectionRead();
    s.output->present(raster);
}

void SdlPlatform::pumpEvents(KeyEvents& events) {
    State& s = *state_;
    if (s.restored || s.waits.nothingToPump()) return;
    s.waits.pumping();
    s.keyEvents.newBatch();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        // The exception leaves the rest of the queue unread.
        if (event.type == SDL_QUIT) throw ProgramEnd{0};
        if (togglesFullScreen(event)) s.toggleFullScreen();
        // A toggling event is offered to the keys as well; only events they do not take reach the
        // window handling.
        if (!s.keyEvents.take(event, events)) s.takeWindowEvent(event);
    }
}

Ticks SdlPlatform::now() { return monotonicClock(); }

void SdlPlatform::setOverlay(const ScreenOverlay& overlay) {
    if (state_->restored) return;
    state_->waits.connectionRead();
    state_->output->setOverlay(overlay);
}

void SdlPlatform::setSidePicture(SidePicture* side) {
    if (state_->restored) return;
    state_->waits.connectionRead();
    state_->output->setSidePicture(side);
}

void SdlPlatform::waitUntil(Ticks deadline) {
    if (state_->restored) return;
    state_->waits.waitUntil(deadline);
}

void SdlPlatform::bell() {
    if (state_->restored) return;
    state_->bell.ring();
}

void SdlPlatform::restoreDisplay() {
    // An explicit call is followed by the destructor's, so the second must do nothing. state_ is
    // null if allocating State threw in open.
    if (!state_ || state_->restored) return;
    State& s = *state_;
    s.restored = true;
    s.bell.close();
    if (s.window && s.fullScreen) SDL_SetWindowFullscreen(s.window, 0);
    // The output draws into the window, so it goes first, then the window, then SDL itself.
    s.output.reset();
    if (s.window) SDL_DestroyWindow(s.window);
    s.window = nullptr;
    SDL_Quit();
}
