// The window on a real desktop: fitted to the screen at start, resizable, desktop
// fullscreen, and the game's logical picture letterboxed into whatever size it has.
#include "platform/letterbox.h"
#include "platform/platform_impl.h"
#include "platform/web_page.h"

namespace {

struct Frame {
    int top = 0, left = 0, bottom = 0, right = 0;
};

// The frame the window manager puts round the window, where it says; none otherwise.
// Its answer arrives as an event, so the queue is pumped first (the events stay queued).
Frame frameOf(SDL_Window* w) {
    SDL_PumpEvents();
    Frame f;
    if (!sdl::bordersSize(w, f.top, f.left, f.bottom, f.right)) return {};
    return f;
}

}  // namespace

// A screen whose usable area (less panels and the window's frame) cannot hold the
// window gets the largest window of the same shape that fits, centred in that area.
void Platform::Impl::fitToScreen() {
    SDL_Rect usable{};
    if (sdl::usableBounds(window, usable)) {
        const Frame f = frameOf(window);
        const PixelSize room{usable.w - f.left - f.right, usable.h - f.top - f.bottom};
        const PixelSize fitted = openingSize({logicalW, logicalH}, room);
        if (fitted != PixelSize{logicalW, logicalH}) {
            // A window manager may also shrink an oversized window as it maps it; the
            // size asked for here must be the last word, so each request is waited for.
            SDL_SetWindowSize(window, fitted.w, fitted.h);
            sdl::syncWindow(window);
            // The position is the inside's; the frame sits above and beside it.
            SDL_SetWindowPosition(window, usable.x + f.left + (room.w - fitted.w) / 2,
                                  usable.y + f.top + (room.h - fitted.h) / 2);
            sdl::syncWindow(window);
        }
    }
    sdl::setResizable(window);
}

// At 1x nothing changes. Any other size draws the list into a picture of logical
// size first, so every scale treats rectangles and text alike.
bool Platform::Impl::beginScaledPicture() {
    int w = 0, h = 0;
    if (!sdl::outputSize(renderer, w, h) || isIdentity({w, h}, {logicalW, logicalH})) return false;
    if (!picture) {
        picture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, logicalW, logicalH);
        if (!picture) return false;                            // no target textures: drawn unscaled, as before
        SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_NONE);  // the picture replaces what is under it
    }
    SDL_SetRenderTarget(renderer, picture);
    return true;
}

// The picture onto the window, centred, black bars around it: crisp at whole
// scales, filtered at any other so the 8 x 8 font stays legible below 1x.
void Platform::Impl::endScaledPicture() {
    SDL_SetRenderTarget(renderer, nullptr);
    int w = 0, h = 0;
    sdl::outputSize(renderer, w, h);
    const PixelRect box =
        wholeScaling ? wholeLetterbox({w, h}, {logicalW, logicalH}) : letterbox({w, h}, {logicalW, logicalH});
    sdl::setNearestScaling(picture, isWholeScale(box, {logicalW, logicalH}));
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    sdl::drawTexture(renderer, picture, SDL_Rect{box.x, box.y, box.w, box.h});
}

void Platform::Impl::releasePicture() {
    if (picture) SDL_DestroyTexture(picture);
    picture = nullptr;
}

void Platform::Impl::noteWindowEvent(const SDL_Event& e, WindowEvents& ev) {
    switch (sdl::windowChange(e)) {
        case sdl::WindowChange::None: break;
        case sdl::WindowChange::FocusLost: ev.focusLost = true; break;
        case sdl::WindowChange::Hidden: ev.visibility = Visibility::Hidden; break;
        case sdl::WindowChange::Shown: ev.visibility = Visibility::Shown; break;
        case sdl::WindowChange::Resized: ev.exposed = true; break;
    }
}

#ifdef __EMSCRIPTEN__
void Platform::fitToScreen() {}
void Platform::toggleFullscreen() { quorix_web_toggle_fullscreen(); }
#else
void Platform::fitToScreen() { impl_->fitToScreen(); }
void Platform::toggleFullscreen() { sdl::setFullscreen(impl_->window, !sdl::isFullscreen(impl_->window)); }
#endif
void Platform::setFullscreen(bool on) {
    if (impl_->window && sdl::isFullscreen(impl_->window) != on) toggleFullscreen();
}
bool Platform::fullscreen() const { return impl_->window && sdl::isFullscreen(impl_->window); }
// In the browser the canvas stays 950 x 900 and the page scales it, so the page is told.
void Platform::setWholeScaling(bool whole) {
    impl_->wholeScaling = whole;
#ifdef __EMSCRIPTEN__
    quorix_web_set_whole_scaling(whole ? 1 : 0);
#endif
}
