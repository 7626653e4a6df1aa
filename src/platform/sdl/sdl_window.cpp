#include "platform/sdl/sdl_window.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/resource.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "platform/sdl/quiet_stderr.h"
#include "platform/sdl/sdl_picture_output.h"
#include "screen/program_title.h"
#include "screen/raster.h"
#include "screen/translation.h"

namespace {

// The process's limit of open files and how many of them are free; empty
// when the limit is too high to matter. Opening the display takes a few, and
// SDL reports their lack only as a display it could not open.
struct Descriptors {
    int limit = 0, free = 0;
};
std::optional<Descriptors> fileDescriptors() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur > 1024) return std::nullopt;
    Descriptors descriptors{static_cast<int>(limit.rlim_cur), 0};
    for (int fd = 0; fd < descriptors.limit; ++fd)
        if (::fcntl(fd, F_GETFD) == -1 && errno == EBADF) ++descriptors.free;
    return descriptors;
}

// What SDL needs free to open an X display and stderr to be quiet meanwhile.
constexpr int descriptorsToOpenDisplay = 3;

// False, saying why, where too few file descriptors are free to open the display.
bool descriptorsFree(std::string& problem) {
    if (const std::optional<Descriptors> files = fileDescriptors(); files && files->free < descriptorsToOpenDisplay) {
        // Translators: the desktop program's errors when no window can open; %s: the system's reason, then
        // the counts of free and allowed open files.
        problem = fillIn(tr("cannot open the display: %s (%s free of the limit of %s, ulimit -n)"),
                         {std::strerror(EMFILE), std::to_string(files->free), std::to_string(files->limit)});
        return false;
    }
    return true;
}

// Where the X server offers a DirectColor visual SDL takes it and fills its
// colormap with levels a step off (on a 16-bit screen black shows as #080008);
// a TrueColor visual shows the palette exactly. SDL reads the switch from the
// environment when the display opens; a user's own setting is kept.
void preferTrueColour() { SDL_setenv("SDL_VIDEO_X11_NODIRECTCOLOR", "1", 0); }

// Starts SDL's video, quietly; on failure closes SDL and says why.
bool initVideo(std::string& problem) {
    int videoStatus = 0;
    {
        QuietStderr quiet;
        videoStatus = SDL_InitSubSystem(SDL_INIT_VIDEO);
    }
    if (videoStatus != 0) {
        // Translators: followed by SDL's reason.
        problem = std::string(tr("no display available: ")) + sdlErrorLine();
        SDL_Quit();
        return false;
    }
    return true;
}

// Drivers that open no window anyone can see; SDL falls back to them when nothing else works.
bool invisibleVideoDriver(std::string_view driver) {
    return driver == "offscreen" || driver == "dummy" || driver == "evdev";
}

// False, closing SDL and saying why, where SDL fell back to an invisible
// driver that nobody asked for.
bool visibleDriver(std::string& problem) {
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* requested = SDL_getenv("SDL_VIDEODRIVER");
    if (driver && invisibleVideoDriver(driver) && !(requested && *requested)) {
        const char* display = SDL_getenv("DISPLAY");
        const std::string why = display && *display ? fillIn(tr("cannot open the display \"%s\""), {display})
                                                    : std::string(tr("DISPLAY is not set"));
        // Translators: the first %s says why (the two messages above), the second names SDL's video driver.
        problem = fillIn(tr("no display available (%s; SDL found only its invisible \"%s\" video driver)"), {why, driver});
        SDL_Quit();
        return false;
    }
    return true;
}

void setWindowHints() {
    // Leaving the window (to show slides, say) should not minimise the picture.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // A 640 x 480 picture needs no GPU: drawn into the window's plain
    // framebuffer (not one that SDL backs with a GL texture, which under a
    // software GL costs sixty times as much), and, where the picture goes
    // through a renderer after all, SDL's software one. Both keep GL out of the
    // process, which starts faster and uses far less memory.
    // SDL_RENDER_DRIVER and SDL_FRAMEBUFFER_ACCELERATION in the environment
    // still choose otherwise.
    SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_DEFAULT);
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
}

// Full screen, opened as large as the screen: where no window manager
// grants full screen (a kiosk, a bare X session) the window still covers
// it, and SDL, which takes the request as granted, scales for the size the
// window has.
SDL_Rect startPlace(bool fullScreen) {
    SDL_Rect place{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, Raster::width, Raster::height};
    if (fullScreen && SDL_GetDisplayBounds(0, &place) != 0)
        place = {SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, Raster::width, Raster::height};
    return place;
}

struct Frame {
    int top = 0, left = 0, bottom = 0, right = 0;
};

// The window manager frames the window only once it has left full screen,
// and says how thick the frame is a moment later; wait a little for it.
Frame frameOf(SDL_Window* window) {
    Frame f;
    for (int tries = 0; tries < 20; ++tries) {
        if (SDL_GetWindowBordersSize(window, &f.top, &f.left, &f.bottom, &f.right) == 0 &&
            f.top + f.left + f.bottom + f.right > 0)
            break;
        SDL_PumpEvents();
        SDL_Delay(10);
    }
    return f;
}

// Opens the window at the largest whole-number scale whose window, frame
// included, fits the usable desktop, centred on it.
void placeWindow(SDL_Window* window) {
    const int display = std::max(0, SDL_GetWindowDisplayIndex(window));
    SDL_Rect usable{0, 0, Raster::width, Raster::height};
    if (SDL_GetDisplayUsableBounds(display, &usable) != 0) SDL_GetDisplayBounds(display, &usable);
    const Frame f = frameOf(window);
    const int roomWidth = usable.w - f.left - f.right;
    const int roomHeight = usable.h - f.top - f.bottom;
    const int scale = std::max(1, std::min(roomWidth / Raster::width, roomHeight / Raster::height));
    const int width = Raster::width * scale;
    const int height = Raster::height * scale;
    SDL_SetWindowSize(window, width, height);
    SDL_SetWindowPosition(window, usable.x + f.left + std::max(0, (roomWidth - width) / 2),
                          usable.y + f.top + std::max(0, (roomHeight - height) / 2));
}
}  // namespace

bool openVideo(std::string& problem) {
    if (!descriptorsFree(problem)) return false;
    preferTrueColour();
    return initVideo(problem) && visibleDriver(problem);
}

SDL_Window* openWindow(bool fullScreen, std::string& problem) {
    setWindowHints();
    const SDL_Rect place = startPlace(fullScreen);
    const Uint32 startMode = fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : SDL_WINDOW_RESIZABLE;
    SDL_Window* window =
        SDL_CreateWindow(std::string(tr(programTitle)).c_str(), place.x, place.y, place.w, place.h, startMode | SDL_WINDOW_ALLOW_HIGHDPI);
    // Translators: followed by SDL's reason.
    if (!window) problem = std::string(tr("cannot open a window: ")) + sdlErrorLine();
    return window;
}

void showAtStart(SDL_Window* window, bool fullScreen) {
    if (fullScreen)
        SDL_ShowCursor(SDL_DISABLE);
    else
        placeWindow(window);
}

bool leaveFullScreen(SDL_Window* window) {
    if (SDL_SetWindowFullscreen(window, 0) != 0) return false;
    SDL_SetWindowResizable(window, SDL_TRUE);
    placeWindow(window);
    SDL_ShowCursor(SDL_ENABLE);
    return true;
}

bool enterFullScreen(SDL_Window* window) {
    if (SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) return false;
    SDL_ShowCursor(SDL_DISABLE);
    return true;
}
