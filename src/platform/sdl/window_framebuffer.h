#pragma once
#include <memory>

struct SDL_Rect;
struct SDL_Surface;
struct SDL_Window;

// The memory the window's picture is drawn into, and how what was drawn
// reaches the screen. Part of the SDL backend.
class WindowFramebuffer {
public:
    // The window's own image in memory shared with the X server, where the
    // server offers it; otherwise SDL's window surface. Null when neither works.
    static std::unique_ptr<WindowFramebuffer> open(SDL_Window* window);
    virtual ~WindowFramebuffer() = default;

    // The framebuffer for the window's size now, made anew where that
    // changed; null when the window has none.
    virtual SDL_Surface* take() = 0;
    // Whether the framebuffer last taken still fits the window.
    virtual bool current() = 0;
    // Sends these rectangles of a new picture, each inside the framebuffer.
    virtual bool send(const SDL_Rect* rects, int count) = 0;
    // Sends the whole framebuffer again as it is: the window was uncovered.
    virtual bool sendAgain() = 0;
};

// The X window's image in shared memory, sent with one request a rectangle
// and no round trip; null where the window is not on X or the server cannot
// share memory with this process.
std::unique_ptr<WindowFramebuffer> openX11SharedFramebuffer(SDL_Window* window);
