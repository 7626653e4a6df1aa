#include "platform/sdl/window_framebuffer.h"

#include <SDL.h>

#if defined(TWIN_HAVE_XSHM)
// Xlib's Screen would clash with the program's own.
#define Screen X11Screen
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#undef Screen
#include <sys/ipc.h>
#include <sys/shm.h>
#endif

#if defined(TWIN_HAVE_XSHM)
namespace {

// Set by the error handler while an attach is being tried.
bool attachRefused = false;
int noteAttachRefused(Display*, XErrorEvent*) {
    attachRefused = true;
    return 0;
}

// Whether the X server took the segment; it refuses, for instance, when it
// runs on another machine.
bool attachChecked(Display* display, XShmSegmentInfo& segment) {
    XSync(display, False);
    attachRefused = false;
    const auto previous = XSetErrorHandler(noteAttachRefused);
    const bool sent = XShmAttach(display, &segment) != 0;
    XSync(display, False);
    XSetErrorHandler(previous);
    return sent && !attachRefused;
}

// SDL's surface over the X image's pixels; unknown for a layout the output
// does not write directly (8 or 24 bits a pixel, or the bytes of another machine's order).
Uint32 surfaceFormat(const XImage& image) {
    const bool ownOrder = (image.byte_order == LSBFirst) == (SDL_BYTEORDER == SDL_LIL_ENDIAN);
    if (!ownOrder || (image.bits_per_pixel != 16 && image.bits_per_pixel != 32)) return SDL_PIXELFORMAT_UNKNOWN;
    return SDL_MasksToPixelFormatEnum(image.bits_per_pixel, static_cast<Uint32>(image.red_mask),
                                      static_cast<Uint32>(image.green_mask), static_cast<Uint32>(image.blue_mask), 0);
}

class X11SharedFramebuffer : public WindowFramebuffer {
public:
    X11SharedFramebuffer(SDL_Window* window, Display* display, Window xWindow, const XWindowAttributes& attributes)
        : window_(window), display_(display), xWindow_(xWindow), visual_(attributes.visual), depth_(attributes.depth) {
        gc_ = XCreateGC(display_, xWindow_, 0, nullptr);
    }
    ~X11SharedFramebuffer() override {
        release();
        XFreeGC(display_, gc_);
    }

    SDL_Surface* take() override {
        int width = 0, height = 0;
        SDL_GetWindowSize(window_, &width, &height);
        if (surface_ && width == image_->width && height == image_->height) return surface_;
        release();
        if (!create(width, height)) release();
        return surface_;
    }

    bool current() override {
        int width = 0, height = 0;
        SDL_GetWindowSize(window_, &width, &height);
        return surface_ && width == image_->width && height == image_->height;
    }

    // The requests go out at once; the server copies the pixels long before
    // the next frame draws into them, so nothing waits for its answer.
    bool send(const SDL_Rect* rects, int count) override {
        for (int i = 0; i < count; ++i) {
            const SDL_Rect& r = rects[i];
            XShmPutImage(display_, xWindow_, gc_, image_, r.x, r.y, r.x, r.y, static_cast<unsigned>(r.w),
                         static_cast<unsigned>(r.h), False);
        }
        XFlush(display_);
        return true;
    }

    // Exposes come in bursts while a window is dragged over this one: the
    // whole picture, sent again, waits for the server before the next.
    bool sendAgain() override {
        XShmPutImage(display_, xWindow_, gc_, image_, 0, 0, 0, 0, static_cast<unsigned>(image_->width),
                     static_cast<unsigned>(image_->height), False);
        XSync(display_, False);
        return true;
    }

private:
    bool create(int width, int height) {
        if (width <= 0 || height <= 0) return false;
        image_ = XShmCreateImage(display_, visual_, static_cast<unsigned>(depth_), ZPixmap, nullptr, &segment_,
                                 static_cast<unsigned>(width), static_cast<unsigned>(height));
        if (!image_) return false;
        const Uint32 format = surfaceFormat(*image_);
        if (format == SDL_PIXELFORMAT_UNKNOWN) return false;
        const auto bytes = static_cast<std::size_t>(image_->bytes_per_line) * static_cast<std::size_t>(height);
        segment_.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
        if (segment_.shmid < 0) return false;
        void* memory = shmat(segment_.shmid, nullptr, 0);
        // Removed now, the segment goes when both sides let go of it, however the program ends.
        shmctl(segment_.shmid, IPC_RMID, nullptr);
        if (memory == reinterpret_cast<void*>(-1)) return false;
        segment_.shmaddr = image_->data = static_cast<char*>(memory);
        segment_.readOnly = False;
        attached_ = attachChecked(display_, segment_);
        if (!attached_) return false;
        surface_ = SDL_CreateRGBSurfaceWithFormatFrom(image_->data, width, height, image_->bits_per_pixel,
                                                      image_->bytes_per_line, format);
        return surface_ != nullptr;
    }

    void release() {
        if (surface_) SDL_FreeSurface(surface_);
        surface_ = nullptr;
        if (attached_) XShmDetach(display_, &segment_);
        attached_ = false;
        if (segment_.shmaddr) shmdt(segment_.shmaddr);
        segment_.shmaddr = nullptr;
        if (image_) {
            image_->data = nullptr;
            XDestroyImage(image_);
        }
        image_ = nullptr;
    }

    SDL_Window* window_;
    Display* display_;
    Window xWindow_;
    Visual* visual_;
    int depth_;
    GC gc_ = nullptr;
    XImage* image_ = nullptr;
    XShmSegmentInfo segment_{};
    bool attached_ = false;
    SDL_Surface* surface_ = nullptr;
};

}  // namespace

std::unique_ptr<WindowFramebuffer> openX11SharedFramebuffer(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return nullptr;
    Display* display = info.info.x11.display;
    XWindowAttributes attributes;
    if (!XShmQueryExtension(display) || !XGetWindowAttributes(display, info.info.x11.window, &attributes))
        return nullptr;
    auto framebuffer = std::make_unique<X11SharedFramebuffer>(window, display, info.info.x11.window, attributes);
    // The first image shows whether this server and this window's pixels can be shared.
    if (!framebuffer->take()) return nullptr;
    return framebuffer;
}
#else
std::unique_ptr<WindowFramebuffer> openX11SharedFramebuffer(SDL_Window*) { return nullptr; }
#endif
