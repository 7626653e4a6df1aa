/*
 * Keeps one texture per panel between renders and copies its visible part onto the output. A new
 * panel revision drops both textures, to be rebuilt from the whole image; a smaller status change
 * is patched into the existing one. They belong to the renderer, so drop them before destroying
 * it.
 */
#include "platform/sdl/sdl_overlay.h"

#include <SDL.h>

void SdlOverlay::dropTextures() {
    if (statusTexture_) SDL_DestroyTexture(statusTexture_);
    if (helpTexture_) SDL_DestroyTexture(helpTexture_);
    statusTexture_ = nullptr;
    helpTexture_ = nullptr;
}

void SdlOverlay::copy(SDL_Renderer* renderer, SDL_Texture*& cached, const OverlayImage& image, PictureRect from,
                      PictureRect to) {
    if (!cached && !image.empty()) {
        cached = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, image.width,
                                   image.height);
        if (cached) SDL_UpdateTexture(cached, nullptr, image.pixels.data(), image.width * 4);
    }
    // Failed creation skips the panel for this render; the next draw tries again.
    if (!cached) return;
    const SDL_Rect part{from.x, from.y, from.width, from.height};
    const SDL_Rect onto{to.x, to.y, to.width, to.height};
    SDL_RenderCopy(renderer, cached, &part, &onto);
}

void SdlOverlay::draw(SDL_Renderer* renderer, int outputWidth, int outputHeight, PictureRect picture, Ticks now) {
    if (panels_.empty()) return;
    const OverlayPlacement place = panels_.place(outputWidth, outputHeight, picture, now);
    if (panels_.revision() != revision_) {
        revision_ = panels_.revision();
        dropTextures();
    }
    // Taken even without a texture: the later rebuild uploads the full image anyway.
    const PictureRect change = panels_.takeStatusChange();
    if (statusTexture_ && !isEmpty(change)) {
        const OverlayImage& status = panels_.status();
        const SDL_Rect part{change.x, change.y, change.width, change.height};
        // Starts at the change's first pixel while the pitch stays a full row: at (10, 2) in a
        // 300-wide image, pixel 610.
        SDL_UpdateTexture(statusTexture_, &part,
                          &status.pixels[static_cast<std::size_t>(change.y) * static_cast<std::size_t>(status.width) +
                                         static_cast<std::size_t>(change.x)],
                          status.width * 4);
    }
    if (place.statusShown) copy(renderer, statusTexture_, panels_.status(), place.statusFrom, place.status);
    if (place.helpShown) copy(renderer, helpTexture_, panels_.help(), place.helpFrom, place.help);
}
