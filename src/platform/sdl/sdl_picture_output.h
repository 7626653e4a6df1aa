#pragma once
#include <memory>
#include <string>

#include "display/scale_rule.h"

class Raster;
class SidePicture;
struct ScreenOverlay;
struct SDL_Window;

// SDL's message of its last error, on one line whatever it holds.
std::string sdlErrorLine();

// Puts the raster into an SDL window, scaled by the rule of its mode to the
// window's real size. Part of the SDL backend.
class SdlPictureOutput {
public:
    // Draws into the window's own framebuffer, sending only what changed; where
    // the window has none, or SDL_RENDER_DRIVER asks for a renderer, through an
    // SDL renderer and a texture of the raster. On failure returns null and says why.
    static std::unique_ptr<SdlPictureOutput> open(SDL_Window* window, ScaleMode mode, std::string& problem);
    virtual ~SdlPictureOutput() = default;

    // Shows the raster as it is now, and the overlay over it; rows outside
    // raster.dirtyRows() are unchanged since the last call.
    virtual void present(const Raster& raster) = 0;
    // Sends the whole picture again, as it is: the window was uncovered.
    virtual void redraw() = 0;
    // The window changed size or mode: scales the picture anew to its size.
    virtual void resized() = 0;
    // The renderer lost its textures (the framebuffer path has none).
    virtual void devicesReset() {}
    // Shows presenter mode's status and help from the next present on.
    virtual void setOverlay(const ScreenOverlay& overlay) = 0;
    // Shows `side` beside the raster from now on, both fitted as one picture
    // (null: the raster alone). The renderer shows the raster alone.
    virtual void setSidePicture(SidePicture*) {}
    // Whether the picture goes through a renderer rather than the window's framebuffer.
    virtual bool usesRenderer() const = 0;
};
