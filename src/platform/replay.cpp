// Replaying a draw list through the renderer, and reading the picture back.
#include "platform/platform_impl.h"

void Platform::replay(const DrawList& list) {
    SDL_Renderer* r = impl_->renderer;
    for (const DrawCmd& c : list.commands()) {
        switch (c.op) {
            case DrawOp::SetColour: SDL_SetRenderDrawColor(r, c.colour.r, c.colour.g, c.colour.b, c.colour.a); break;
            case DrawOp::Clear: SDL_RenderClear(r); break;
            case DrawOp::FillRect: sdl::fillRect(r, SDL_FRect{c.rect.x, c.rect.y, c.rect.w, c.rect.h}); break;
            case DrawOp::Text:
                // Text sits on whole pixels; popups are truncated, the same on both versions.
                sdl::debugText(r, static_cast<int>(c.rect.x), static_cast<int>(c.rect.y), list.textOf(c));
                break;
        }
    }
}

std::vector<std::uint32_t> Platform::readPixels() const {
    std::vector<std::uint32_t> pixels;
    if (!sdl::readArgb(impl_->renderer, pixels)) return {};
    return pixels;
}

const char* Platform::rendererName() const { return sdl::rendererName(impl_->renderer); }
