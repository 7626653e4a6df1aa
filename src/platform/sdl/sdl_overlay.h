#pragma once
#include "display/overlay_image.h"
#include "screen/overlay.h"

struct SDL_Renderer;
struct SDL_Texture;

// Presenter mode's status and help over the window, drawn after the picture
// on every render and never into the raster. Part of the SDL backend's
// renderer path.
class SdlOverlay {
public:
    SdlOverlay() = default;
    SdlOverlay(const SdlOverlay&) = delete;
    SdlOverlay& operator=(const SdlOverlay&) = delete;
    ~SdlOverlay() { dropTextures(); }

    // Takes the overlay to show from the next render on.
    void set(const ScreenOverlay& overlay) { panels_.set(overlay); }
    // Draws it onto the renderer's output, which holds the picture at `picture`.
    void draw(SDL_Renderer* renderer, int outputWidth, int outputHeight, PictureRect picture, Ticks now);
    // The renderer lost its textures: they are made again at the next draw.
    void dropTextures();

private:
    void copy(SDL_Renderer* renderer, SDL_Texture*& cached, const OverlayImage& image, PictureRect from,
              PictureRect to);

    OverlayPanels panels_;
    unsigned revision_ = 0;
    SDL_Texture* statusTexture_ = nullptr;
    SDL_Texture* helpTexture_ = nullptr;
};
