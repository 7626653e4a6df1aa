// The program's window on a real X server (run by tests/e2e/run_window_requests_e2e.sh
// under Xvfb, with and without the server's shared memory): what each frame
// sends the server, counted in X requests, and the pixels that arrive.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "display/overlay_image.h"
#include "display/scale_rule.h"
#include "display/scaler.h"
#include "platform/sdl/sdl_platform.h"
#include "screen/key_event.h"
#include "screen/raster.h"

// Xlib's macros (None, Bool) after GoogleTest's names, and its Screen renamed.
#include <SDL.h>
#define Screen X11Screen
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#undef Screen

namespace {

class WindowOnX : public testing::Test {
protected:
    void SetUp() override {
        std::string problem;
        platform_ = SdlPlatform::open({}, problem);
        ASSERT_TRUE(platform_) << problem;
        // The program's only window; SDL numbers windows from 1.
        for (Uint32 id = 1; id < 16 && !window_; ++id) window_ = SDL_GetWindowFromID(id);
        ASSERT_NE(window_, nullptr);
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        ASSERT_EQ(SDL_GetWindowWMInfo(window_, &info), SDL_TRUE);
        ASSERT_EQ(info.subsystem, SDL_SYSWM_X11);
        display_ = info.info.x11.display;
        xWindow_ = info.info.x11.window;
        raster_.fill(1);
        show();
        // The window settles: mapped, exposed, drawn again.
        runFrames(std::chrono::milliseconds(300));
    }

    void show() {
        platform_->present(raster_);
        raster_.clearDirty();
    }

    // Frames as the program holds them: present what changed, pump, wait for the deadline.
    void runFrames(std::chrono::milliseconds length) {
        const Ticks end = platform_->now() + length;
        while (platform_->now() < end) {
            show();
            platform_->pumpEvents(events_);
            platform_->waitUntil(std::min(end, platform_->now() + std::chrono::milliseconds(16)));
        }
    }

    unsigned long requestsSent() const { return NextRequest(display_) - 1; }

    // The colour of the raster's pixel as the X server holds it in the window.
    unsigned long windowPixelAt(int x, int y) const {
        int width = 0, height = 0;
        SDL_GetWindowSize(window_, &width, &height);
        const PictureRect placed = picturePlacement(width, height, ScaleMode::automatic);
        const int windowX = placed.x + (2 * x + 1) * placed.width / (2 * Raster::width);
        const int windowY = placed.y + (2 * y + 1) * placed.height / (2 * Raster::height);
        XImage* image = XGetImage(display_, xWindow_, windowX, windowY, 1, 1, AllPlanes, ZPixmap);
        if (!image) return ~0UL;
        const unsigned long pixel = XGetPixel(image, 0, 0);
        XDestroyImage(image);
        return pixel;
    }

    // Whether the window shows the overlay's status as its panel is drawn, where it is placed.
    ::testing::AssertionResult showsStatus(const ScreenOverlay& overlay) const {
        int width = 0, height = 0;
        SDL_GetWindowSize(window_, &width, &height);
        const PictureRect picture = picturePlacement(width, height, ScaleMode::automatic);
        const OverlayPlacement place = placeOverlay(overlay, width, height, picture, platform_->now());
        if (!place.statusShown) return ::testing::AssertionFailure() << "no status shown";
        const OverlayImage panel = renderTextPanel({overlay.status}, place.statusScale, statusInk, statusPaper);
        XImage* image = XGetImage(display_, xWindow_, place.status.x, place.status.y,
                                  static_cast<unsigned>(place.status.width), static_cast<unsigned>(place.status.height),
                                  AllPlanes, ZPixmap);
        if (!image) return ::testing::AssertionFailure() << "no image of the window";
        int wrong = 0;
        for (int y = 0; y < place.status.height; ++y)
            for (int x = 0; x < place.status.width; ++x) {
                const std::uint32_t drawn = panel.pixels[static_cast<std::size_t>(place.statusFrom.y + y) *
                                                             static_cast<std::size_t>(panel.width) +
                                                         static_cast<std::size_t>(place.statusFrom.x + x)];
                wrong += XGetPixel(image, x, y) != (drawn & 0xFFFFFFu);
            }
        XDestroyImage(image);
        if (wrong == 0) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << wrong << " pixels of the status differ";
    }

    std::unique_ptr<SdlPlatform> platform_;
    SDL_Window* window_ = nullptr;
    Display* display_ = nullptr;
    Window xWindow_ = 0;
    Raster raster_;
    KeyEvents events_;
};

TEST_F(WindowOnX, FramesThatChangeNothingSendNothing) {
    const unsigned long before = requestsSent();
    runFrames(std::chrono::milliseconds(200));
    EXPECT_EQ(requestsSent(), before);
}

TEST_F(WindowOnX, AChangedPixelArrivesWithoutARoundTripWhereMemoryIsShared) {
    const bool shared = XShmQueryExtension(display_);
    const unsigned long before = requestsSent();
    raster_.set(100, 200, 14);
    show();
    const unsigned long sent = requestsSent() - before;
    if (shared)
        EXPECT_EQ(sent, 1u) << "one image put, and no round trip";
    else
        EXPECT_GE(sent, 1u);
    EXPECT_EQ(windowPixelAt(100, 200), paletteRgb(14));
    EXPECT_EQ(windowPixelAt(101, 200), paletteRgb(1));
}

// Playing, presenter mode's status changes its time every frame: only the
// characters that changed are drawn and sent.
TEST_F(WindowOnX, AStatusWhoseTimeChangesIsSentAsTheCharactersThatChanged) {
    ScreenOverlay overlay;
    overlay.status = "PLAYING  observation 1, 1.29 s";
    platform_->setOverlay(overlay);
    show();
    EXPECT_TRUE(showsStatus(overlay));
    const bool shared = XShmQueryExtension(display_);
    const unsigned long before = requestsSent();
    overlay.status = "PLAYING  observation 1, 1.30 s";
    platform_->setOverlay(overlay);
    show();
    if (shared) {
        EXPECT_EQ(requestsSent() - before, 1u) << "one image put of the two characters";
    }
    EXPECT_TRUE(showsStatus(overlay));
}

TEST_F(WindowOnX, AnUncoveredWindowIsDrawnWholeAgain) {
    raster_.set(5, 7, 12);
    show();
    // Painted over, and exposed, as when another window had covered it.
    GC gc = XCreateGC(display_, xWindow_, 0, nullptr);
    XSetForeground(display_, gc, 0);
    XFillRectangle(display_, xWindow_, gc, 0, 0, 4000, 4000);
    XFreeGC(display_, gc);
    XClearArea(display_, xWindow_, 0, 0, 0, 0, True);
    XSync(display_, False);
    EXPECT_NE(windowPixelAt(320, 240), paletteRgb(1));
    platform_->pumpEvents(events_);
    runFrames(std::chrono::milliseconds(200));
    EXPECT_EQ(windowPixelAt(320, 240), paletteRgb(1));
    EXPECT_EQ(windowPixelAt(5, 7), paletteRgb(12));
}

}  // namespace
