#include "platform/sdl/sdl_picture_output.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

#include "display/overlay_image.h"
#include "display/scaled_view.h"
#include "display/shown_copy.h"
#include "display/side_view.h"
#include "platform/sdl/sdl_overlay.h"
#include "platform/sdl/monotonic_clock.h"
#include "platform/sdl/window_framebuffer.h"
#include "screen/raster.h"
#include "screen/side_picture.h"
#include "screen/translation.h"

std::string sdlErrorLine() {
    std::string text = SDL_GetError();
    std::replace_if(text.begin(), text.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    return text;
}

namespace {

// Scales straight into the window's framebuffer, converting to its pixel
// format on the way, and sends the X server (or whatever holds the window)
// only the rectangles that changed.
class FramebufferOutput : public SdlPictureOutput {
public:
    FramebufferOutput(std::unique_ptr<WindowFramebuffer> framebuffer, ScaleMode mode)
        : framebuffer_(std::move(framebuffer)), mode_(mode), view_(mode) {}

    // False when the window has no framebuffer to give.
    bool start() { return takeSurface() && sendAll(); }

    void present(const Raster& raster) override {
        bool changed = view_.take(raster);
        if (side_ && sideView_.take(*side_)) changed = true;
        const OverlayPlacement wasPlaced = overlayPlaced_;
        const bool overlayMoved = placeOverlay();
        const PictureRect statusChange = panels_.takeStatusChange();
        if (!changed && !overlayMoved && isEmpty(statusChange)) return;
        // The framebuffer is remade on a resize, sometimes before the event
        // says so; a picture of the wrong size is drawn all anew.
        if (!surfaceCurrent()) {
            recover(Send::asPicture);
            return;
        }
        rects_.clear();
        if (!lock()) return;
        for (const PictureRect& r : view_.drawTaken(target())) rects_.push_back({r.x, r.y, r.width, r.height});
        if (sideShown_)
            for (const PictureRect& r : sideView_.drawTaken(sideTarget())) rects_.push_back({r.x, r.y, r.width, r.height});
        if (overlayMoved) uncover(wasPlaced);
        unlock();
        // The staging surface brings the whole picture in, over any panel on it.
        drawOverlay(overlayMoved || staging_);
        if (!overlayMoved) drawStatusChange(statusChange);
        if (!sendRects()) recover(Send::asPicture);
    }

    void redraw() override {
        if (!surfaceCurrent() || !framebuffer_->sendAgain()) recover(Send::again);
    }

    void resized() override { recover(Send::again); }
    void setOverlay(const ScreenOverlay& overlay) override { panels_.set(overlay); }
    bool usesRenderer() const override { return false; }

    void setSidePicture(SidePicture* side) override {
        if (side == side_) return;
        side_ = side;
        if (side_) sideView_.takeAll(*side_);
        recover(Send::again);
    }

private:
    // Takes the window's framebuffer as it is now and fits the view to it.
    bool takeSurface() {
        surface_ = framebuffer_->take();
        if (!surface_) return false;
        const SDL_PixelFormat& f = *surface_->format;
        // Pixels of 2 or 4 bytes are written directly; others (8 or 24 bits) go
        // through a staging surface of 32-bit pixels that SDL converts from.
        const bool direct = f.BytesPerPixel == 2 || f.BytesPerPixel == 4;
        PixelFormat format;
        if (direct) format = {f.BytesPerPixel, f.Rmask, f.Gmask, f.Bmask, f.Amask};
        // The staging surface holds the raster's part alone: such a framebuffer shows no side picture.
        sideShown_ = side_ && direct;
        if (sideShown_) {
            const SplitPlacement split = splitPlacement(
                picturePlacement(surface_->w, surface_->h, mode_, Raster::width + side_->width()), side_->width());
            view_.fitTo(split.raster, format);
            sideView_.fitTo(split.side, side_->width(), format);
        } else {
            view_.fit(surface_->w, surface_->h, format);
        }
        const PictureRect& placed = view_.placed();
        width_ = surface_->w;
        height_ = surface_->h;
        staging_.reset();
        if (!direct) {
            staging_.reset(SDL_CreateRGBSurfaceWithFormat(0, placed.width, placed.height, 32, SDL_PIXELFORMAT_RGB888));
            if (!staging_) return false;
        }
        return true;
    }

    bool surfaceCurrent() { return surface_ && framebuffer_->current(); }

    // Clears the framebuffer and draws the whole picture into it.
    bool drawAll() {
        if (!lock()) return false;
        SDL_FillRect(surface_, nullptr, SDL_MapRGB(surface_->format, 0, 0, 0));
        unlock();
        if (!lock()) return false;
        view_.drawAll(target());
        if (sideShown_) sideView_.drawAll(sideTarget());
        unlock();
        placeOverlay();
        drawOverlay(true);
        return true;
    }

    // Places the overlay for the surface and the time as they are now; true
    // when it moved, changed or faded since it was drawn.
    bool placeOverlay() {
        const OverlayPlacement place =
            panels_.place(width_, height_, view_.placed(), monotonicClock());
        const bool moved = place != overlayPlaced_ || panels_.revision() != overlayRevision_;
        overlayPlaced_ = place;
        overlayRevision_ = panels_.revision();
        return moved;
    }

    // Draws the picture, and black around it, again where the panels of an
    // earlier placement were; adds those places to the rectangles to send.
    void uncover(const OverlayPlacement& was) {
        const auto restore = [&](const PictureRect& r) {
            SDL_Rect area{r.x, r.y, r.width, r.height};
            SDL_FillRect(surface_, &area, SDL_MapRGB(surface_->format, 0, 0, 0));
            view_.drawPart(r, target());
            if (sideShown_) sideView_.drawPart(r, sideTarget());
            rects_.push_back(area);
        };
        if (was.statusShown) restore(was.status);
        if (was.helpShown) restore(was.help);
    }

    // Draws the panels over the picture: all of them, or those that a
    // rectangle about to be sent has drawn over.
    void drawOverlay(bool all) {
        const auto draw = [&](bool shown, const PictureRect& onto, const PictureRect& from, const OverlayImage& image) {
            if (!shown || image.empty()) return;
            SDL_Rect area{onto.x, onto.y, onto.width, onto.height};
            const bool drawnOver = std::any_of(rects_.begin(), rects_.end(), [&](const SDL_Rect& sent) {
                return SDL_HasIntersection(&sent, &area) == SDL_TRUE;
            });
            if (!all && !drawnOver) return;
            blitImage(image, {from.x, from.y, from.width, from.height}, area);
            rects_.push_back(area);
        };
        draw(overlayPlaced_.statusShown, overlayPlaced_.status, overlayPlaced_.statusFrom, panels_.status());
        draw(overlayPlaced_.helpShown, overlayPlaced_.help, overlayPlaced_.helpFrom, panels_.help());
    }

    // Draws the part of the status image that changed where it shows.
    void drawStatusChange(const PictureRect& change) {
        const PictureRect& from = overlayPlaced_.statusFrom;
        if (!overlayPlaced_.statusShown || isEmpty(change)) return;
        SDL_Rect part{change.x, change.y, change.width, change.height};
        const SDL_Rect shown{from.x, from.y, from.width, from.height};
        if (SDL_IntersectRect(&part, &shown, &part) != SDL_TRUE) return;
        SDL_Rect area{overlayPlaced_.status.x + part.x - from.x, overlayPlaced_.status.y + part.y - from.y, part.w,
                      part.h};
        blitImage(panels_.status(), part, area);
        rects_.push_back(area);
    }

    // Copies the part `part` of the panel's image into the framebuffer at `area`.
    void blitImage(const OverlayImage& image, SDL_Rect part, SDL_Rect area) {
        SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(image.pixels.data()),
                                                               image.width, image.height, 32, image.width * 4,
                                                               SDL_PIXELFORMAT_ARGB8888);
        if (!from) return;
        SDL_SetSurfaceBlendMode(from, SDL_BLENDMODE_NONE);
        SDL_BlitSurface(from, &part, surface_, &area);
        SDL_FreeSurface(from);
    }

    // Sends the rectangles drawn, each cut to the framebuffer: X refuses a
    // rectangle that reaches past the window, and ends the program for it.
    bool sendRects() {
        std::size_t kept = 0;
        for (const SDL_Rect& r : rects_) {
            const PictureRect inside = clipToOutput({r.x, r.y, r.w, r.h}, width_, height_);
            if (!isEmpty(inside)) rects_[kept++] = {inside.x, inside.y, inside.width, inside.height};
        }
        rects_.resize(kept);
        return rects_.empty() || framebuffer_->send(rects_.data(), static_cast<int>(kept));
    }

    // A new picture goes out as the changed rectangles do; the same picture
    // sent again, as a whole.
    enum class Send { asPicture, again };

    bool sendAll(Send how = Send::again) {
        if (!drawAll()) return false;
        if (how == Send::again) return framebuffer_->sendAgain();
        const SDL_Rect whole{0, 0, width_, height_};
        return framebuffer_->send(&whole, 1);
    }

    // The framebuffer was lost or resized: take it again and draw everything.
    void recover(Send how) {
        for (int tries = 0; tries < 2; ++tries)
            if (takeSurface() && sendAll(how)) return;
    }

    ScaleTarget target() {
        if (staging_) return {staging_->pixels, staging_->pitch, 0, 0};
        return view_.onOutput(surface_->pixels, surface_->pitch);
    }

    ScaleTarget sideTarget() { return sideView_.onOutput(surface_->pixels, surface_->pitch); }

    bool lock() { return !SDL_MUSTLOCK(surface_) || SDL_LockSurface(surface_) == 0; }

    // Unlocks, and brings the staging surface's pixels into the framebuffer.
    void unlock() {
        if (SDL_MUSTLOCK(surface_)) SDL_UnlockSurface(surface_);
        if (!staging_) return;
        const PictureRect& placed = view_.placed();
        SDL_Rect to{placed.x, placed.y, placed.width, placed.height};
        SDL_BlitSurface(staging_.get(), nullptr, surface_, &to);
    }

    struct FreeSurface {
        void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
    };

    std::unique_ptr<WindowFramebuffer> framebuffer_;
    SDL_Surface* surface_ = nullptr;
    int width_ = 0, height_ = 0;
    std::unique_ptr<SDL_Surface, FreeSurface> staging_;
    ScaleMode mode_;
    // The raster as the framebuffer shows it: only what changes is scaled and sent.
    ScaledView view_;
    // The picture beside the raster, when one is shown, and its part of the framebuffer.
    SidePicture* side_ = nullptr;
    bool sideShown_ = false;
    SideView sideView_;
    OverlayPanels panels_;
    OverlayPlacement overlayPlaced_;
    unsigned overlayRevision_ = 0;
    std::vector<SDL_Rect> rects_;
};

// SDL's renderer: the raster in a texture, scaled onto the window by the
// renderer (pixel repetition, so fractional scales are not sharp here).
class RendererOutput : public SdlPictureOutput {
public:
    RendererOutput(SDL_Window* window, ScaleMode mode) : window_(window), mode_(mode) {}
    ~RendererOutput() override {
        overlay_.dropTextures();
        if (texture_) SDL_DestroyTexture(texture_);
        if (renderer_) SDL_DestroyRenderer(renderer_);
    }

    bool start(std::string& problem) {
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
        if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (!renderer_) {
            // Translators: followed by SDL's reason.
            problem = std::string(tr("cannot draw into the window: ")) + sdlErrorLine();
            return false;
        }
        return createTexture(problem);
    }

    void present(const Raster& raster) override {
        shown_.update(raster, [&](int firstRow, int rowCount) { sendRows(firstRow, rowCount); });
        if (texture_) render();
    }
    void redraw() override {
        if (texture_) render();
    }
    void resized() override { redraw(); }
    // A lost renderer loses its textures: build the texture again from the kept pixels.
    void devicesReset() override {
        overlay_.dropTextures();
        if (texture_) SDL_DestroyTexture(texture_);
        texture_ = nullptr;
        std::string ignored;
        if (createTexture(ignored)) render();
    }
    void setOverlay(const ScreenOverlay& overlay) override { overlay_.set(overlay); }
    bool usesRenderer() const override { return true; }

private:
    bool createTexture(std::string& problem) {
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
        // The words are 0xFFRRGGBB, right for both; the window's own format spares
        // the software renderer a conversion of every pixel it scales.
        const Uint32 format = SDL_GetWindowPixelFormat(window_) == SDL_PIXELFORMAT_RGB888 ? SDL_PIXELFORMAT_RGB888
                                                                                          : SDL_PIXELFORMAT_ARGB8888;
        texture_ = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING, Raster::width, Raster::height);
        if (!texture_) {
            // Translators: followed by SDL's reason.
            problem = std::string(tr("cannot create the screen texture: ")) + sdlErrorLine();
            return false;
        }
        sendRows(0, Raster::height);
        return true;
    }

    // Converts rows of the copy straight into the texture's memory.
    void sendRows(int firstRow, int rowCount) {
        if (!texture_) return;
        const SDL_Rect rows{0, firstRow, Raster::width, rowCount};
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(texture_, &rows, &pixels, &pitch) != 0) return;
        shown_.writeRows(firstRow, rowCount, pixels, pitch);
        SDL_UnlockTexture(texture_);
    }

    void render() {
        int outputWidth = 0;
        int outputHeight = 0;
        if (SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight) != 0) return;
        const PictureRect placed = picturePlacement(outputWidth, outputHeight, mode_);
        const SDL_Rect target{placed.x, placed.y, placed.width, placed.height};
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        SDL_RenderCopy(renderer_, texture_, nullptr, &target);
        overlay_.draw(renderer_, outputWidth, outputHeight, placed, monotonicClock());
        SDL_RenderPresent(renderer_);
    }

    SDL_Window* window_;
    ScaleMode mode_;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    // The raster as the texture holds it: only rows that change are sent, and a lost texture can be rebuilt.
    ShownCopy shown_;
    SdlOverlay overlay_;
};
}  // namespace

std::unique_ptr<SdlPictureOutput> SdlPictureOutput::open(SDL_Window* window, ScaleMode mode, std::string& problem) {
    // Naming a render driver asks for the renderer (SDL_RENDER_DRIVER=opengl
    // puts the scaling on a GPU, for instance).
    const char* renderDriver = SDL_getenv("SDL_RENDER_DRIVER");
    if (!(renderDriver && *renderDriver)) {
        auto surface = std::make_unique<FramebufferOutput>(WindowFramebuffer::open(window), mode);
        if (surface->start()) return surface;
    }
    auto renderer = std::make_unique<RendererOutput>(window, mode);
    if (!renderer->start(problem)) return nullptr;
    return renderer;
}
