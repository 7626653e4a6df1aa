#include "platform/sdl/window_framebuffer.h"

#include <SDL.h>

namespace {

// SDL's window surface. On X, SDL sends each rectangle with a request of its
// own and then waits for the X server to answer a round trip.
class SdlWindowSurface : public WindowFramebuffer {
public:
    explicit SdlWindowSurface(SDL_Window* window) : window_(window) {}

    SDL_Surface* take() override {
        surface_ = SDL_GetWindowSurface(window_);
        if (!surface_) return nullptr;
        width_ = surface_->w;
        height_ = surface_->h;
        pixels_ = surface_->pixels;
        return surface_;
    }

    // SDL makes the surface anew on a resize, sometimes before the event says so.
    bool current() override {
        SDL_Surface* now = SDL_GetWindowSurface(window_);
        return now && now == surface_ && now->w == width_ && now->h == height_ && now->pixels == pixels_;
    }

    bool send(const SDL_Rect* rects, int count) override {
        return SDL_UpdateWindowSurfaceRects(window_, rects, count) == 0;
    }
    bool sendAgain() override { return SDL_UpdateWindowSurface(window_) == 0; }

private:
    SDL_Window* window_;
    SDL_Surface* surface_ = nullptr;
    int width_ = 0, height_ = 0;
    void* pixels_ = nullptr;
};

}  // namespace

std::unique_ptr<WindowFramebuffer> WindowFramebuffer::open(SDL_Window* window) {
    if (auto shared = openX11SharedFramebuffer(window)) return shared;
    return std::make_unique<SdlWindowSurface>(window);
}
