// A measuring tool for the window-events end-to-end test, preloaded into the
// program with LD_PRELOAD: it writes the wall-clock time, in microseconds, of
// every presented picture that brought something new to SDL to the file named
// by PRESENT_LOG, one line each, and lets SDL do the work. A picture may reach
// its texture in several uploads, and one drawn again after an expose brings
// nothing new, so a line is written when SDL presents after an upload. Drawn
// into the window's framebuffer, a picture is sent with one call of
// SDL_UpdateWindowSurfaceRects, which is logged; the whole framebuffer sent
// again after an expose (SDL_UpdateWindowSurface) is not. Through the X
// server's shared memory, a picture is the images put before a flush; the
// whole picture sent again is put and followed by a sync, and is not logged.
#include <SDL.h>
#define Screen X11Screen
#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>
#undef Screen
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {
bool uploaded = false;

void notePresent() {
    static std::FILE* const log = [] {
        const char* path = std::getenv("PRESENT_LOG");
        return path ? std::fopen(path, "w") : nullptr;
    }();
    if (!log || !uploaded) return;
    uploaded = false;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::fprintf(log, "%lld\n", static_cast<long long>(now.tv_sec) * 1000000 + now.tv_nsec / 1000);
    std::fflush(log);
}

template <class Function>
Function real(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" Bool XShmPutImage(Display* display, Drawable drawable, GC gc, XImage* image, int sourceX, int sourceY,
                             int x, int y, unsigned width, unsigned height, Bool sendEvent) {
    static const auto put = real<Bool (*)(Display*, Drawable, GC, XImage*, int, int, int, int, unsigned, unsigned, Bool)>(
        "XShmPutImage");
    uploaded = true;
    return put(display, drawable, gc, image, sourceX, sourceY, x, y, width, height, sendEvent);
}

extern "C" int XFlush(Display* display) {
    static const auto flush = real<int (*)(Display*)>("XFlush");
    const int result = flush(display);
    notePresent();
    return result;
}

// The whole picture sent again ends in a round trip, not a flush.
extern "C" int XSync(Display* display, Bool discard) {
    static const auto sync = real<int (*)(Display*, Bool)>("XSync");
    uploaded = false;
    return sync(display, discard);
}

extern "C" int SDL_UpdateTexture(SDL_Texture* texture, const SDL_Rect* rect, const void* pixels, int pitch) {
    static const auto update = real<int (*)(SDL_Texture*, const SDL_Rect*, const void*, int)>("SDL_UpdateTexture");
    uploaded = true;
    return update(texture, rect, pixels, pitch);
}

// A backend that writes into a locked texture uploads when it unlocks it.
extern "C" void SDL_UnlockTexture(SDL_Texture* texture) {
    static const auto unlock = real<void (*)(SDL_Texture*)>("SDL_UnlockTexture");
    uploaded = true;
    unlock(texture);
}

extern "C" int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int count) {
    static const auto update = real<int (*)(SDL_Window*, const SDL_Rect*, int)>("SDL_UpdateWindowSurfaceRects");
    const int result = update(window, rects, count);
    uploaded = true;
    notePresent();
    return result;
}

extern "C" void SDL_RenderPresent(SDL_Renderer* renderer) {
    static const auto present = real<void (*)(SDL_Renderer*)>("SDL_RenderPresent");
    present(renderer);
    notePresent();
}
