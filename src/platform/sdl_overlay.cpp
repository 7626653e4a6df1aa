/*
 * Keeps each part of the overlay, status and help, in three stages: its text, the image rendered
 * from it, and the SDL texture uploaded from the image. A draw makes whichever stages are missing
 * for the parts it shows. New text discards the later stages of its own part, a new scale discards
 * those of both, and lost textures cost only a fresh upload from the kept images.
 */
#include "platform/sdl_overlay.h"

#include <SDL.h>

void SdlOverlay::set(const ScreenOverlay& overlay) {
    // Compared part by part, so a changing status leaves the help's image and texture in use.
    if (overlay.status != overlay_.status) {
        statusImage_ = {};
        if (statusTexture_) SDL_DestroyTexture(statusTexture_);
        statusTexture_ = nullptr;
    }
    if (overlay.help != overlay_.help) {
        helpImage_ = {};
        if (helpTexture_) SDL_DestroyTexture(helpTexture_);
        helpTexture_ = nullptr;
    }
    overlay_ = overlay;
}

void SdlOverlay::dropTextures() {
    if (statusTexture_) SDL_DestroyTexture(statusTexture_);
    if (helpTexture_) SDL_DestroyTexture(helpTexture_);
    statusTexture_ = nullptr;
    helpTexture_ = nullptr;
}

// `cached` is the member itself, so the next draw finds a texture made here. If creation fails it
// stays null, and the next draw tries again.
SDL_Texture* SdlOverlay::texture(SDL_Renderer* renderer, SDL_Texture*& cached, const OverlayImage& image) {
    if (cached || image.empty()) return cached;
    cached = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, image.width, image.height);
    // The pitch is in bytes, four to a pixel: a panel 100 pixels wide has rows of 400.
    if (cached) SDL_UpdateTexture(cached, nullptr, image.pixels.data(), image.width * 4);
    return cached;
}

void SdlOverlay::draw(SDL_Renderer* renderer, int outputWidth, int outputHeight, OutputRect picture, Ticks now) {
    if (empty()) return;
    const OverlayPlacement place = placeOverlay(overlay_, outputWidth, outputHeight, picture, now);
    if (place.scale != scale_ || place.statusScale != statusScale_) {
        scale_ = place.scale;
        statusScale_ = place.statusScale;
        statusImage_ = {};
        helpImage_ = {};
        dropTextures();
    }
    if (place.statusShown) {
        if (statusImage_.empty()) statusImage_ = renderTextPanel({overlay_.status}, statusScale_, statusInk, statusPaper);
        if (SDL_Texture* t = texture(renderer, statusTexture_, statusImage_)) {
            const SDL_Rect to{place.status.x, place.status.y, statusImage_.width, statusImage_.height};
            SDL_RenderCopy(renderer, t, nullptr, &to);
        }
    }
    if (place.helpShown) {
        if (helpImage_.empty()) helpImage_ = renderTextPanel(overlay_.help, scale_, helpInk, helpPaper);
        if (SDL_Texture* t = texture(renderer, helpTexture_, helpImage_)) {
            const SDL_Rect to{place.help.x, place.help.y, helpImage_.width, helpImage_.height};
            SDL_RenderCopy(renderer, t, nullptr, &to);
        }
    }
}
