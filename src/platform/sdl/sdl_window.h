#pragma once
#include <string>

struct SDL_Window;

// Starts SDL's video where the process can open a display and finds one
// anyone can see; on failure leaves SDL closed and says why in `problem`.
bool openVideo(std::string& problem);
// Opens the program's window: full screen, or a resizable window. On failure
// returns null and says why in `problem`.
SDL_Window* openWindow(bool fullScreen, std::string& problem);
// Hides the cursor over a full screen, and places a window on the desktop.
void showAtStart(SDL_Window* window, bool fullScreen);
// Turns the window from full screen into a resizable window, placed as at
// start; false where the window system refuses.
bool leaveFullScreen(SDL_Window* window);
// Turns the window full screen; false where the window system refuses.
bool enterFullScreen(SDL_Window* window);
