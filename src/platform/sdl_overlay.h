#pragma once
#include "platform/overlay_image.h"
#include "screen/overlay.h"

struct SDL_Renderer;
struct SDL_Texture;

// Presenter mode's status and help over the window, drawn after the picture
// on every render and never into the raster. Part of the SDL backend.
class SdlOverlay {
public:
    SdlOverlay() = default;
    SdlOverlay(const SdlOverlay&) = delete;
    SdlOverlay& operator=(const SdlOverlay&) = delete;
    ~SdlOverlay() { dropTextures(); }

    // Takes the overlay to show from the next render on.
    void set(const ScreenOverlay& overlay);
    bool empty() const { return overlay_.status.empty() && overlay_.help.empty(); }
    // Draws it onto the renderer's output, which holds the picture at `picture`.
    void draw(SDL_Renderer* renderer, int outputWidth, int outputHeight, OutputRect picture, Ticks now);
    // The renderer lost its textures: they are made again at the next draw.
    void dropTextures();

private:
    SDL_Texture* texture(SDL_Renderer* renderer, SDL_Texture*& cached, const OverlayImage& image);

    ScreenOverlay overlay_;
    int scale_ = 0;
    int statusScale_ = 0;
    OverlayImage statusImage_;
    OverlayImage helpImage_;
    SDL_Texture* statusTexture_ = nullptr;
    SDL_Texture* helpTexture_ = nullptr;
};
